// What the simple unit opens to its tests: its module state. The program reaches the
// state only through the unit's queries (modRunholdSimple.h) and never resets it.
#pragma once

#include <cstdint>
#include <optional>

#include "host/Boolean.h"
#include "host/Text.h"

namespace modRunholdSimple {

// Plain module-level data: one set for the whole program, shared by every call, nested
// ones included; zeroed at start, touched only on the user-interface thread.
struct ModuleState {
  host::Boolean cancelRequested = host::kFalse;
  host::Text commandLine;  // as passed, untrimmed
  host::Boolean running = host::kFalse;
  std::optional<std::uint32_t> exitCode;  // of the program that the last call to end saw end
};

const ModuleState& CurrentModuleState();
// Back to the state at program start, for test fixtures; the program never calls it.
void ResetModuleStateForTesting();

}  // namespace modRunholdSimple
