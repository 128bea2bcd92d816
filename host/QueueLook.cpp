#include "host/QueueLook.h"

namespace host {

// The caller's code may have looked at messages without taking them, which only a look
// at the whole queue sees, so the first wait of a run must end for them (a host that
// served a run before has its last pump's look to forget).
void QueueLook::Launched() { pumpLookedLast_ = false; }

void QueueLook::PumpFoundQueueEmpty() { pumpLookedLast_ = true; }

// The quit posted again counts as news to the queue unless marked as seen; then it ends
// no wait that only news may end.
void QueueLook::PumpLeftQuit() { pumpLookedLast_ = true; }

// Its next expiry may already be due: the next wait ends for it.
void QueueLook::PumpMetTimerAgain() { pumpLookedLast_ = false; }

// A paint that its window never validates is what the pump cannot take: it wakes no
// further wait, unless a timer's handler may have posted something meanwhile.
void QueueLook::PumpLeftOnlyUnvalidatedPaint(bool timersRan) { pumpLookedLast_ = !timersRan; }

// The rest of a stream is left: it ends the next wait at once.
void QueueLook::PumpSpentItsPass() { pumpLookedLast_ = false; }

// A box runs a message loop of its own.
void QueueLook::BoxShown() { pumpLookedLast_ = false; }

bool QueueLook::WaitBegins() {
  const bool newsOnly = pumpLookedLast_;
  pumpLookedLast_ = false;
  return newsOnly;
}

}  // namespace host
