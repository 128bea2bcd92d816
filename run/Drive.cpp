#include "run/Drive.h"

#include <cstdint>

#include "host/QueueLook.h"

namespace runheld::detail {
namespace {

// A command wakes the wait, so nothing else bounds it but the deadline.
constexpr std::uint32_t kLongestStep = 0x7FFFFFFF;

// True once the run is finished.
bool Obey(Running& run, Command command) {
  if (command == Command::kEnd) {
    run.Stop(Outcome::kCancelled, run.InJob() ? OnTimeout::kEndTree : OnTimeout::kEndProgram);
  } else if (command == Command::kLeave) {
    run.Stop(Outcome::kCancelled, OnTimeout::kStopWaiting);
  }
  return run.Finished();
}

}  // namespace

void Drive(System& system, Running& run, OnTimeout onTimeout,
           const std::function<Command()>& command) {
  // The thread is the run's own: no window of the caller's, no filter of the caller's.
  const RunOptions ownThread;
  // A command given before the thread had a queue was never posted: it is read first.
  host::QueueLook look;
  while (!Obey(run, command())) {
    if (run.Wait(kLongestStep, true, look.NewsOnly()) == WaitEnd::kMessage) {
      look.PumpEnded(system.PumpMessages(ownThread));
      continue;
    }
    if (!run.Finished() && run.Due()) run.Stop(Outcome::kTimedOut, onTimeout);
  }
}

}  // namespace runheld::detail
