// PumpEvents: one bounded pass over the thread's messages.
#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "host/QueueLook.h"
#include "host/win32/QueueWait.h"
#include "host/win32/Win32Host.h"

namespace host::win32 {
namespace {

// One pump's pass: how long it has dispatched, and the messages that the system makes
// when they are taken (a paint, a timer), which come again for as long as their cause
// lasts, so that a pass tells them apart by window and id.
class PumpPass {
 public:
  bool PaintedBefore(HWND window) { return !Note(painted_, window); }
  bool TimedBefore(HWND window, WPARAM id) { return !Note(timers_, std::make_pair(window, id)); }
  // The pass's share of the thread: what is left waits for the next pump.
  bool Spent() const { return ::GetTickCount() - start_ >= kPumpPassMilliseconds; }

 private:
  template <typename Item>
  static bool Note(std::vector<Item>& seen, const Item& item) {
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) return false;
    seen.push_back(item);
    return true;
  }

  DWORD start_ = ::GetTickCount();
  std::vector<HWND> painted_;
  std::vector<std::pair<HWND, WPARAM>> timers_;
};

}  // namespace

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
  PumpPass pass;
  MSG message;
  bool onlyUnvalidatedPaintLeft = false;
  for (;;) {
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      queueLook_->PumpFoundQueueEmpty();
      return;
    }
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      // The quit just posted again counts as news to the queue; marked as seen, it
      // ends no wait that only news may end.
      if (options_.wakeOnMessages) MarkQueueSeen();
      queueLook_->PumpLeftQuit();
      return;
    }
    // The system makes a paint whenever nothing posted and no input waits, for as long
    // as the window has not validated it: a second one for the same window in a pass is
    // the same paint, its handler having left it, and all that is left are such paints
    // and timers.
    if (message.message == WM_PAINT && pass.PaintedBefore(message.hwnd)) {
      onlyUnvalidatedPaintLeft = true;
      break;
    }
    Dispatch(message);
    if (message.message == WM_TIMER && pass.TimedBefore(message.hwnd, message.wParam)) {
      queueLook_->PumpMetTimerAgain();
      return;
    }
    if (pass.Spent()) break;
  }
  // Stopped with messages left. Posted messages and input come before timers, so a
  // stream of them, or a paint that is never validated, would hold the timers back for
  // as long as it lasts (a cancel asked by one among them): they get a turn of their
  // own, each once.
  bool timersRan = false;
  while (::PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    timersRan = true;
    Dispatch(message);
    if (pass.TimedBefore(message.hwnd, message.wParam)) break;
  }
  if (onlyUnvalidatedPaintLeft) {
    queueLook_->PumpLeftOnlyUnvalidatedPaint(timersRan);
  } else {
    queueLook_->PumpSpentItsPass();
  }
}

void Win32Host::Dispatch(tagMSG& message) {
  if (!options_.messageFilter || !options_.messageFilter(message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace host::win32
