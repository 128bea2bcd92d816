// WaitForSingleObject: on the program, or on its tree's end, waking on messages when
// the options ask for it.
#include <windows.h>

#include "host/QueueLook.h"
#include "host/win32/LaunchedPrograms.h"
#include "host/win32/ProcessHandleCast.h"
#include "host/win32/QueueWait.h"
#include "host/win32/Win32Host.h"

namespace host::win32 {

std::uint32_t Win32Host::WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) {
  HANDLE treeEnd = launched_->TreeEndFor(ToHandle(handle));
  HANDLE waitable = treeEnd != nullptr ? treeEnd : ToHandle(handle);
  if (options_.wakeOnMessages) return WaitWakingOnMessages(waitable, milliseconds);
  DWORD result = ::WaitForSingleObject(waitable, milliseconds);
  CaptureLastError();
  return result;
}

std::uint32_t Win32Host::WaitWakingOnMessages(void* waitable, std::uint32_t milliseconds) {
  // Right after our pump, whatever is left in the queue is what it could not take (a
  // quit it left for the outer loop): only news may end the wait, or it would end at
  // once again and again. Otherwise the caller's own code looked last and may have seen
  // messages without taking them: any message in the queue ends the wait.
  const bool newOnly = queueLook_->WaitBegins();
  HANDLE handle = waitable;
  const DWORD result = WaitOrMessage(1, &handle, milliseconds, newOnly);
  CaptureLastError();
  // The handle comes first: a program that has ended is seen before any message.
  return result == WAIT_OBJECT_0 + 1 ? WAIT_TIMEOUT : result;
}

}  // namespace host::win32
