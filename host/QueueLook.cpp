#include "host/QueueLook.h"

namespace host {

// The caller's code has run since any pump of ours (the previous run's last one): it may
// have looked at messages without taking them, which only a look at the whole queue
// sees, so the first wait of this run must end for them.
void QueueLook::Launched() { pumpLookedLast_ = false; }

void QueueLook::PumpEnded(PumpEnd end) {
  switch (end) {
    case PumpEnd::kQueueEmpty:
    // The quit is the outer loop's: the pump could not take it.
    case PumpEnd::kQuitLeft:
    // A paint that its window never validates is what the pump cannot take: it wakes no
    // further wait.
    case PumpEnd::kOnlyUnvalidatedPaint:
      pumpLookedLast_ = true;
      return;
    // The pump returned before the queue was empty (a timer's next expiry may already be
    // due, the rest of a stream is left, a timer's handler may have posted something):
    // what it left ends the next wait at once.
    case PumpEnd::kTimerAgain:
    case PumpEnd::kOnlyUnvalidatedPaintAfterTimers:
    case PumpEnd::kSpent:
      pumpLookedLast_ = false;
      return;
  }
}

// A box runs a message loop of its own.
void QueueLook::BoxShown() { pumpLookedLast_ = false; }

// Asked once: the caller's code runs between this wait and the next, and may look at the
// queue too.
bool QueueLook::WaitBegins() {
  const bool newsOnly = pumpLookedLast_;
  pumpLookedLast_ = false;
  return newsOnly;
}

}  // namespace host
