// A run once its options are checked: the start, waits one at a time, and the ways it
// ends (by itself, its deadline, a cancel, an end asked for). runheld::Run drives it on
// the calling thread; runheld::Start on a thread of the program's own.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>

#include "run/RunOptions.h"
#include "run/RunResult.h"
#include "run/System.h"

namespace runheld::detail {

class Running {
 public:
  // Checks and starts; a run that did not start is finished at once, its result saying why.
  // `options` must outlive the run (the request points into its streams).
  Running(System& system, const RunOptions& options);

  bool Finished() const { return finished_; }
  // Whether an end takes the tree: the program was started in a job of its own.
  bool InJob() const { return inJob_; }
  // Whether the timeout has passed.
  bool Due() const;

  // One wait, at most `milliseconds` and never past the deadline. The run is finished
  // afterwards when what it waits for has ended or the wait failed.
  WaitEnd Wait(std::uint32_t milliseconds, bool wakeOnMessages, bool newOnly);
  // Ends the run now as `why` unless the program has ended by then (an exit), doing to
  // the program what `action` says.
  void Stop(Outcome why, OnTimeout action);

  RunResult& Result() { return result_; }

 private:
  void Finish();

  System& system_;
  RunResult result_;
  std::unique_ptr<StartedProgram> program_;
  std::optional<std::uint64_t> deadline_;
  bool inJob_ = false;
  bool finished_ = false;
};

}  // namespace runheld::detail
