// What the unit's own .cpp files share and nothing else includes: its tests reach the
// unit through modRunholdEnhancedForTesting.h, the program through modRunholdEnhanced.h.
#pragma once

#include <cstdint>

#include "host/Host.h"
#include "host/Text.h"
#include "launchers/modRunholdEnhancedErrorTexts.h"
#include "launchers/modRunholdEnhancedModuleState.h"

namespace modRunholdEnhanced {

ModuleState& MutableModuleState();

// The unit's own copy of the system error lookup; "" for 0. Never fails.
host::Text F_7_AB_1_GetSystemErrorMessageText(const std::int32_t& systemErrorNumber);

// What the last failed call of `host` left: call it right after that call, before any
// other, so that the code is the failed call's own.
SystemFailure LastSystemFailure(host::Host& host);

}  // namespace modRunholdEnhanced
