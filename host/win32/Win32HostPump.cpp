// PumpEvents: the window system's events first, then one bounded pass (PumpPass.h).
#include <windows.h>

#include "host/QueueLook.h"
#include "host/win32/PumpPass.h"
#include "host/win32/Win32Host.h"

namespace host::win32 {

// A wait that is not a wait for messages leaves the thread's window-system events unread
// (under Wine, what the X server sent: focus moves among them), and the pump's first
// look takes input before them. Input put straight into the queue (SendInput) then
// overtakes a focus move that came before it: a press on the title bar or the close box
// starts the system's loop, and the stale focus-out read inside it cancels the loop's
// capture (WM_CANCELMODE), or gives the front to the desktop, so that the release goes
// elsewhere and the loop waits for ever. A look for sent messages alone takes, in the
// order they happened, what other threads sent (an activation from outside among them),
// then the window system's events, and leaves the input queued.
void Win32Host::ReadWindowSystemEvents() {
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void Win32Host::PumpEvents() {
  if (!options_.wakeOnMessages) ReadWindowSystemEvents();
  queueLook_->PumpEnded(PumpOnePass(options_.messageFilter, options_.wakeOnMessages));
}

}  // namespace host::win32
