#include "host/win32/PumpPass.h"

#include <windows.h>

#include <algorithm>
#include <utility>
#include <vector>

#include "host/Host.h"
#include "host/win32/QueueWait.h"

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

void Dispatch(const std::function<bool(tagMSG&)>& filter, MSG& message) {
  if (!filter || !filter(message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

}  // namespace

PumpEnd PumpOnePass(const std::function<bool(tagMSG&)>& filter, bool markQuitSeen) {
  PumpPass pass;
  MSG message;
  bool onlyUnvalidatedPaintLeft = false;
  for (;;) {
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      return PumpEnd::kQueueEmpty;
    }
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      // The quit just posted again counts as news to the queue; marked as seen, it
      // ends no wait that only news may end.
      if (markQuitSeen) MarkQueueSeen();
      return PumpEnd::kQuitLeft;
    }
    // The system makes a paint whenever nothing posted and no input waits, for as long
    // as the window has not validated it: a second one for the same window in a pass is
    // the same paint, its handler having left it, and all that is left are such paints
    // and timers.
    if (message.message == WM_PAINT && pass.PaintedBefore(message.hwnd)) {
      onlyUnvalidatedPaintLeft = true;
      break;
    }
    Dispatch(filter, message);
    if (message.message == WM_TIMER && pass.TimedBefore(message.hwnd, message.wParam)) {
      return PumpEnd::kTimerAgain;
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
    Dispatch(filter, message);
    if (pass.TimedBefore(message.hwnd, message.wParam)) break;
  }
  if (!onlyUnvalidatedPaintLeft) return PumpEnd::kSpent;
  return timersRan ? PumpEnd::kOnlyUnvalidatedPaintAfterTimers : PumpEnd::kOnlyUnvalidatedPaint;
}

}  // namespace host::win32
