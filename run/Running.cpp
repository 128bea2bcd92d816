#include "run/Running.h"

#include <algorithm>

#include "run/Failure.h"
#include "run/Prepare.h"

namespace runheld::detail {

Running::Running(System& system, const RunOptions& options) : system_(system) {
  Failure failure;
  std::optional<StartRequest> request = Prepare(system, options, failure);
  if (!request) {
    Report(system, failure, result_);
    finished_ = true;
    return;
  }
  StartFailure refused;
  program_ = system.Start(*request, refused);
  if (!program_) {
    const std::wstring subject =
        refused.problem == Problem::kProgram ? request->commandLine : std::wstring();
    Report(system, {refused.problem, refused.systemError, subject, {}}, result_);
    finished_ = true;
    return;
  }
  inJob_ = request->inJob;
  result_.processId = program_->ProcessId();
  result_.outcome = Outcome::kExited;
  if (options.timeout) {
    const auto milliseconds = std::max<std::int64_t>(options.timeout->count(), 0);
    deadline_ = system.Now() + static_cast<std::uint64_t>(milliseconds);
  }
}

bool Running::Due() const { return deadline_ && system_.Now() >= *deadline_; }

WaitEnd Running::Wait(std::uint32_t milliseconds, bool wakeOnMessages, bool newOnly) {
  if (finished_) return WaitEnd::kEnded;
  std::uint64_t step = milliseconds;
  if (deadline_) {
    const std::uint64_t now = system_.Now();
    step = std::min(step, *deadline_ > now ? *deadline_ - now : 0);
  }
  const WaitEnd end = program_->Wait(static_cast<std::uint32_t>(step), wakeOnMessages, newOnly);
  if (end == WaitEnd::kFailed) {
    Report(system_, {Problem::kWait, system_.LastError(), {}, {}}, result_);
    result_.outcome = Outcome::kCancelled;
  }
  if (end == WaitEnd::kEnded || end == WaitEnd::kFailed) Finish();
  return end;
}

void Running::Stop(Outcome why, OnTimeout action) {
  if (finished_) return;
  // A program that has ended by then (its streams still held open by a process it left)
  // has exited.
  if (!program_->Ended()) {
    result_.outcome = why;
    if (action != OnTimeout::kStopWaiting && !program_->End(action == OnTimeout::kEndTree)) {
      Report(system_, {Problem::kEnd, system_.LastError(), {}, {}}, result_);
    }
  }
  Finish();
}

void Running::Finish() {
  result_.exitCode = program_->ExitCode();
  program_->Finish(result_.output, result_.error);
  finished_ = true;
}

}  // namespace runheld::detail
