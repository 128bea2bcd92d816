// What the unit's own .cpp files share and nothing else includes: its tests reach the
// unit through modRunholdEnhancedForTesting.h, the program through modRunholdEnhanced.h.
#pragma once

#include <cstdint>

#include "host/Text.h"
#include "launchers/modRunholdEnhancedModuleState.h"

namespace modRunholdEnhanced {

ModuleState& MutableModuleState();

// The unit's own copy of the system error lookup; "" for 0. Never fails.
host::Text F_7_AB_1_GetSystemErrorMessageText(const std::int32_t& systemErrorNumber);

}  // namespace modRunholdEnhanced
