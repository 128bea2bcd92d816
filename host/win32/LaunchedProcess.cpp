/*
 * Owns at most one process handle: keeping a new one closes the last, and swapping in null before
 * closing makes a repeated release harmless.
 */
#include "host/win32/LaunchedProcess.h"

#include <windows.h>

#include <utility>

namespace host::win32 {

void LaunchedProcess::Keep(std::uint32_t processId, void* process) {
  Release();
  process_ = process;
  processId_ = processId;
}

void LaunchedProcess::ReleaseIfFor(std::uint32_t processId) {
  if (process_ != nullptr && processId == processId_) Release();
}

void LaunchedProcess::Release() {
  if (HANDLE process = std::exchange(process_, nullptr)) ::CloseHandle(process);
  processId_ = 0;
}

}  // namespace host::win32
