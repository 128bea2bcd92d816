// One call that runs a program with the options of that call and gives what came of it:
//
//   #include "run/Run.h"
//   runheld::RunResult result = runheld::Run({.program = L"tool.exe",
//                                             .output = runheld::Stream::Capture(),
//                                             .timeout = std::chrono::seconds(5),
//                                             .onTimeout = runheld::OnTimeout::kEndTree});
//   if (result.outcome == runheld::Outcome::kNotStarted) ... result.message ...
//
// A bad call is reported in the result, never thrown: the caller handles a program that
// is missing and one given wrongly in the same place, and learns which part was wrong
// (RunResult::problem) with the system's code and text. Nothing is left of a run that
// did not start: no process, handle or thread. Only std::bad_alloc can escape.
//
// Call it on any thread; with Waiting::kAnswerWindows, on the thread whose windows are
// to keep answering. It blocks that thread until the run ends.
#pragma once

#include "run/RunOptions.h"
#include "run/RunResult.h"

namespace runheld {

RunResult Run(const RunOptions& options);

}  // namespace runheld
