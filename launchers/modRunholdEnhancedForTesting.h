// What the enhanced unit opens to its tests: its module state and the functions that its
// launch-and-wait call is built from. The program reaches the state only through the
// unit's queries (modRunholdEnhanced.h) and never resets it.
#pragma once

#include <cstdint>

#include "host/Host.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedModuleState.h"

namespace modRunholdEnhanced {

const ModuleState& CurrentModuleState();
// Back to the state at program start, for test fixtures; the program never calls it.
void ResetModuleStateForTesting();

// The Variant holds an array that has storage (bounds 0 to -1 count). Never fails.
host::Boolean F_7_AB_1_IsArrayAllocated(const host::Variant& value);
// Climbs the control's parents past container controls to the form; gives its hWnd.
// A chain that ends without a form raises the run time's error.
host::WindowHandle F_7_AB_1_GetHWndOfFormByControl(const host::ObjectRef& control);

// The status timer's callback: the next stored text into the target. Never throws.
void HOST_CALLBACK F_7_AB_1_TimerProc(void* window, std::uint32_t message, std::uintptr_t timerId,
                                      std::uint32_t time);
// Stops the status timer; shows a box when that fails, and leaves the state alone.
void F_7_AB_1_EndTimer();

}  // namespace modRunholdEnhanced
