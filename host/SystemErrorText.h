// A system error number to the system's own text for it, as both launcher units
// report it. Each unit keeps its own private F_7_AB_1_GetSystemErrorMessageText, and
// both delegate here so that they cannot drift apart.
#pragma once

#include <cstdint>

#include "host/Host.h"

namespace host {

// "" for 0 (no lookup); the system's text with its own CR LF kept; or
// "NO ERROR DESCRIPTION AVAILABLE" when the system has none, the text does not fit
// into 159 characters, or the lookup raises. Never throws.
Text SystemErrorText(Host& host, std::int32_t errorNumber);

}  // namespace host
