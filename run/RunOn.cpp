// The run on the calling thread: waits in steps (each pumping the thread's messages when
// asked) until the program ends, the timeout passes or the caller cancels.
#include <cstdint>
#include <utility>

#include "host/QueueLook.h"
#include "run/Running.h"
#include "run/System.h"

namespace runheld::detail {
namespace {

// The longest single wait: a cancel from another thread is seen within it. Without a
// cancellation a step may be as long as the system's wait takes.
constexpr std::uint32_t kCancelStep = 50;
constexpr std::uint32_t kLongestStep = 0x7FFFFFFF;

}  // namespace

RunResult RunOn(System& system, const RunOptions& options) {
  Running run(system, options);
  const bool pumping = options.waiting == Waiting::kAnswerWindows;
  const std::uint32_t step = options.cancellation != nullptr ? kCancelStep : kLongestStep;
  // The caller may have looked at its queue without taking what it saw: the first wait
  // ends for any message there. After a pump that left only what it cannot take (a
  // WM_QUIT, a paint never validated), only news ends a wait; after one that ran out of
  // its time, what it left ends the next at once.
  host::QueueLook look;
  while (!run.Finished()) {
    if (run.Wait(step, pumping, look.NewsOnly()) == WaitEnd::kMessage) {
      look.PumpEnded(system.PumpMessages(options));
    }
    if (run.Finished()) break;
    const bool cancelled = options.cancellation != nullptr && options.cancellation->Requested();
    if (cancelled || run.Due()) {
      run.Stop(cancelled ? Outcome::kCancelled : Outcome::kTimedOut, options.onTimeout);
    }
  }
  return std::move(run.Result());
}

}  // namespace runheld::detail
