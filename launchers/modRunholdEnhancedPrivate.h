// What the files of modRunholdEnhanced share among themselves and nobody else calls.
#pragma once

#include <cstdint>

#include "launchers/modRunholdEnhancedInternal.h"

namespace modRunholdEnhanced {

ModuleState& MutableModuleState();

// The unit's own copy of the system error lookup; "" for 0. Never fails.
host::Text F_7_AB_1_GetSystemErrorMessageText(const std::int32_t& systemErrorNumber);

}  // namespace modRunholdEnhanced
