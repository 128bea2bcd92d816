// The program's environment from this process's and the caller's changes.
#pragma once

#include <optional>
#include <string>
#include <vector>

#include "run/Failure.h"
#include "run/RunOptions.h"
#include "run/System.h"

namespace runheld::detail {

// The entries ("NAME=value") the program gets, in order: the kept ones where they
// were, the added ones after them. None when it gets ours unchanged. A bad entry fills
// `failure`.
std::optional<std::vector<std::wstring>> EnvironmentFor(System& system,
                                                        const Environment& environment,
                                                        Failure& failure);

}  // namespace runheld::detail
