// Whether our pump was the thread's latest look at its queue, for a wait that wakes on
// messages: if it was, what the queue still holds is what the pump could not take, and
// only news may end the wait; if anyone else looked since (the caller's code, a box's
// loop), any message may. Platform-free, so that its transitions are tested natively.
#pragma once

namespace host {

class QueueLook {
 public:
  // A program was started.
  void Launched();
  // The pump took every message the queue held.
  void PumpFoundQueueEmpty();
  // The pump met a quit and posted it again for the outer loop, marked as seen.
  void PumpLeftQuit();
  // The pump met a timer a second time in its pass: its handler outlasts its period.
  void PumpMetTimerAgain();
  // The pump stopped at a paint that its window never validates; `timersRan`: due timers
  // had their turn after it.
  void PumpLeftOnlyUnvalidatedPaint(bool timersRan);
  // The pump's pass ran out of time with messages left.
  void PumpSpentItsPass();
  // A message box was shown.
  void BoxShown();
  // A wait begins: true when only news may end it.
  bool WaitBegins();

 private:
  bool pumpLookedLast_ = false;
};

}  // namespace host
