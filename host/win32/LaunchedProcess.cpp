#include "host/win32/LaunchedProcess.h"

namespace host::win32 {

void LaunchedProcess::Keep(DWORD processId, HANDLE process) {
  process_.reset(process);
  processId_ = processId;
}

void LaunchedProcess::ReleaseIfFor(DWORD processId) {
  if (process_ && processId == processId_) Release();
}

void LaunchedProcess::Release() {
  process_.reset();
  processId_ = 0;
}

}  // namespace host::win32
