// Whether our pump was the thread's latest look at its queue, for a wait that wakes on
// messages: if it was, what the queue still holds is what the pump could not take, and
// only news may end the wait; if anyone else looked since (the caller's code, a box's
// loop), any message may. Platform-free, so that its transitions are tested natively.
#pragma once

namespace host {

// How one bounded pump pass ended (Host::PumpEvents, and runheld::Run's own pump).
enum class PumpEnd {
  kQueueEmpty,            // it took every message the queue held
  kQuitLeft,              // it met a quit and posted it again for the outer loop
  kTimerAgain,            // it met a timer a second time: its handler outlasts its period
  kOnlyUnvalidatedPaint,  // it stopped at a paint that its window never validates
  kOnlyUnvalidatedPaintAfterTimers,  // the same, and due timers had their turn after it
  kSpent,                            // it ran out of time with messages left
};

class QueueLook {
 public:
  // A program was started.
  void Launched();
  // One pump pass has ended so.
  void PumpEnded(PumpEnd end);
  // A message box was shown.
  void BoxShown();
  // A wait begins: true when only news may end it.
  bool WaitBegins();
  // The same, for a caller whose own code does not run between its waits (runheld::Run):
  // nothing else can look at the queue, so the answer stands until the next pump.
  bool NewsOnly() const { return pumpLookedLast_; }

 private:
  bool pumpLookedLast_ = false;
};

}  // namespace host
