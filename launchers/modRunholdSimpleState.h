// The simple unit's module state, open to its tests. The program reads it only
// through the unit's own queries and never resets it.
#pragma once

#include "host/Boolean.h"
#include "host/Text.h"

namespace modRunholdSimple {

// One set for the whole program, shared by every call, nested ones included.
struct ModuleState {
  host::Boolean cancelRequested = host::kFalse;
  host::Text commandLine;  // as passed, untrimmed
  host::Boolean running = host::kFalse;
};

const ModuleState& CurrentModuleState();
// Back to the program-start state, for a test fixture between cases.
void ResetModuleState();

}  // namespace modRunholdSimple
