// The handle of the program that LaunchProgram started last, kept until the caller has
// opened its own handle by the id. A process id is freed once its process has ended and
// no handle to it is left; without this one, a program that ends between the launch and
// the caller's OpenProcess would make that open fail, or open whatever process got the
// id next.
//
// Installed with Win32Host.h, which holds one; it keeps <windows.h> out of that header.
#pragma once

#include <cstdint>

namespace host::win32 {

class LaunchedProcess {
 public:
  LaunchedProcess() = default;
  ~LaunchedProcess() { Release(); }
  LaunchedProcess(const LaunchedProcess&) = delete;
  LaunchedProcess& operator=(const LaunchedProcess&) = delete;

  // Takes the new program's process handle (a HANDLE); one kept for an earlier launch
  // is closed.
  void Keep(std::uint32_t processId, void* process);
  // Closes the kept handle if it belongs to `processId`: the caller now holds its own.
  void ReleaseIfFor(std::uint32_t processId);
  // Closes the kept handle, whichever process it belongs to.
  void Release();

 private:
  std::uint32_t processId_ = 0;
  void* process_ = nullptr;
};

}  // namespace host::win32
