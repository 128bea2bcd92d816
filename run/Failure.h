// A run that failed: the part that was wrong, the system's code, and what the caller
// reads of it.
#pragma once

#include <cstdint>
#include <string>

#include "run/RunResult.h"
#include "run/System.h"

namespace runheld::detail {

struct Failure {
  Problem problem = Problem::kNone;
  std::uint32_t systemError = 0;
  std::wstring subject;  // the path, name or line it is about; may be empty
  std::wstring reason;   // ours, where the system's text alone would not say it
};

// Fills the result's problem, code, text and message.
void Report(System& system, const Failure& failure, RunResult& result);

}  // namespace runheld::detail
