// A started run driven to its end on a thread of its own, for runheld::Start: the owner's
// commands come as messages to that thread, so every wait also wakes for its messages.
#pragma once

#include <functional>

#include "run/Running.h"

namespace runheld::detail {

// What the owner has asked of the run, read before each wait and after each message.
enum class Command : int {
  kNone,
  kEnd,    // end the program, or its tree when it was started in one (kCancelled)
  kLeave,  // the owner is going: stop, leaving the program as it is (kCancelled)
};

void Drive(System& system, Running& run, OnTimeout onTimeout,
           const std::function<Command()>& command);

}  // namespace runheld::detail
