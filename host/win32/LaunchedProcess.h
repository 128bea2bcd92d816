// The handle of the program that LaunchProgram started last, kept until the caller has
// opened its own handle by the id. A process id is freed once its process has ended and
// no handle to it is left; without this one, a program that ends between the launch and
// the caller's OpenProcess would make that open fail, or open whatever process got the
// id next.
#pragma once

#include <windows.h>

#include "host/win32/UniqueHandle.h"

namespace host::win32 {

class LaunchedProcess {
 public:
  // Takes the new program's process handle; one kept for an earlier launch is closed.
  void Keep(DWORD processId, HANDLE process);
  // Closes the kept handle if it belongs to `processId`: the caller now holds its own.
  void ReleaseIfFor(DWORD processId);
  // Closes the kept handle, whichever process it belongs to.
  void Release();

 private:
  DWORD processId_ = 0;
  UniqueHandle process_;
};

}  // namespace host::win32
