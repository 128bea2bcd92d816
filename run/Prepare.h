// The options checked and turned into what the backend starts. Every check that needs
// no start is made here, so that a bad call starts nothing.
#pragma once

#include <optional>

#include "run/Failure.h"
#include "run/RunOptions.h"
#include "run/System.h"

namespace runheld::detail {

// The request, or none with `failure` filled in. The request points at the options'
// streams, so it lives no longer than they do.
std::optional<StartRequest> Prepare(System& system, const RunOptions& options, Failure& failure);

}  // namespace runheld::detail
