// The run-time error that a failed program start raises, from the system's code for it.
#pragma once

#include <cstdint>

namespace host {

// The run time reports a failed start by kind, not by the system's code: 53 ("File not
// found") for every code that says the program or its path is not there, 70 ("Permission
// denied") for access denied, 5 ("Invalid procedure call or argument") for any other.
std::int32_t LaunchFailureNumber(std::int32_t systemError);

}  // namespace host
