// The run on any system: the checks, the start, the wait in steps (each pumping the
// thread's messages when asked), what a timeout or a cancel does, and the result.
#include <algorithm>
#include <cstdint>

#include "run/Failure.h"
#include "run/Prepare.h"
#include "run/System.h"

namespace runheld::detail {
namespace {

// The longest single wait: a cancel from another thread is seen within it. Without a
// cancellation a step may be as long as the system's wait takes.
constexpr std::uint64_t kCancelStep = 50;
constexpr std::uint64_t kLongestStep = 0x7FFFFFFF;

// How long the next wait may last, in milliseconds.
std::uint32_t NextStep(std::uint64_t now, const std::optional<std::uint64_t>& deadline,
                       bool cancellable) {
  std::uint64_t step = cancellable ? kCancelStep : kLongestStep;
  if (deadline) step = std::min(step, *deadline > now ? *deadline - now : 0);
  return static_cast<std::uint32_t>(step);
}

}  // namespace

RunResult RunOn(System& system, const RunOptions& options) {
  RunResult result;
  Failure failure;
  std::optional<StartRequest> request = Prepare(system, options, failure);
  if (!request) {
    Report(system, failure, result);
    return result;
  }
  StartFailure refused;
  std::unique_ptr<StartedProgram> program = system.Start(*request, refused);
  if (!program) {
    const std::wstring subject =
        refused.problem == Problem::kProgram ? request->commandLine : std::wstring();
    Report(system, {refused.problem, refused.systemError, subject, {}}, result);
    return result;
  }
  result.processId = program->ProcessId();

  const bool pumping = options.waiting == Waiting::kAnswerWindows;
  std::optional<std::uint64_t> deadline;
  if (options.timeout) {
    const auto milliseconds = std::max<std::int64_t>(options.timeout->count(), 0);
    deadline = system.Now() + static_cast<std::uint64_t>(milliseconds);
  }
  // The caller may have looked at its queue without taking what it saw: the first wait
  // ends for any message there. After our pump, only what it left (a WM_QUIT) is, so
  // only news ends a wait.
  bool newOnly = false;
  result.outcome = Outcome::kExited;
  for (;;) {
    const WaitEnd end = program->Wait(
        NextStep(system.Now(), deadline, options.cancellation != nullptr), pumping, newOnly);
    if (end == WaitEnd::kEnded) break;
    if (end == WaitEnd::kFailed) {
      Report(system, {Problem::kWait, system.LastError(), {}, {}}, result);
      result.outcome = Outcome::kCancelled;
      break;
    }
    if (end == WaitEnd::kMessage) {
      system.PumpMessages(options);
      newOnly = true;
    }
    // A cancel or the timeout after the program has ended (its streams still held open
    // by a process it left) is still an exit.
    const bool cancelled = options.cancellation != nullptr && options.cancellation->Requested();
    const bool late = deadline && system.Now() >= *deadline;
    if (cancelled || late) {
      if (!program->Ended()) result.outcome = cancelled ? Outcome::kCancelled : Outcome::kTimedOut;
      break;
    }
  }

  const bool cutShort =
      result.outcome == Outcome::kTimedOut || result.outcome == Outcome::kCancelled;
  if (cutShort && result.problem == Problem::kNone &&
      options.onTimeout != OnTimeout::kStopWaiting) {
    if (!program->End(options.onTimeout == OnTimeout::kEndTree)) {
      Report(system, {Problem::kEnd, system.LastError(), {}, {}}, result);
    }
  }
  result.exitCode = program->ExitCode();
  program->Finish(result.output, result.error);
  return result;
}

}  // namespace runheld::detail
