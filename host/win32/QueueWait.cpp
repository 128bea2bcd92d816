#include "host/win32/QueueWait.h"

#include <atomic>

namespace host::win32 {
namespace {

// QS_ALLINPUT as Windows 7 knows it; newer kinds (touch, pointer) make the whole wait fail
// there with ERROR_INVALID_PARAMETER, so they are asked for first and dropped if refused.
constexpr DWORD kQueueKindsOfWindows7 = QS_KEY | QS_MOUSEMOVE | QS_MOUSEBUTTON | QS_RAWINPUT |
                                        QS_POSTMESSAGE | QS_TIMER | QS_PAINT | QS_HOTKEY |
                                        QS_SENDMESSAGE;
constexpr DWORD kTouchAndPointer = 0x0800 | 0x1000;  // QS_TOUCH, QS_POINTER

}  // namespace

DWORD WaitOrMessage(DWORD count, const HANDLE* handles, DWORD milliseconds, bool newOnly) {
  // Once refused, never asked for again (any thread may wait).
  static std::atomic<DWORD> mask{kQueueKindsOfWindows7 | kTouchAndPointer};
  const DWORD flags = newOnly ? 0 : MWMO_INPUTAVAILABLE;
  DWORD result = ::MsgWaitForMultipleObjectsEx(count, handles, milliseconds, mask, flags);
  if (result == WAIT_FAILED && ::GetLastError() == ERROR_INVALID_PARAMETER &&
      mask != kQueueKindsOfWindows7) {
    mask = kQueueKindsOfWindows7;
    result = ::MsgWaitForMultipleObjectsEx(count, handles, milliseconds, mask, flags);
  }
  return result;
}

void MarkQueueSeen() { ::GetQueueStatus(kQueueKindsOfWindows7); }

}  // namespace host::win32
