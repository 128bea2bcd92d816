// What the enhanced unit opens to its tests: its module state and the functions that its
// launch-and-wait call is built from. The program reaches the state only through the
// unit's queries (modRunholdEnhanced.h) and never resets it.
#pragma once

#include <cstdint>
#include <optional>

#include "host/Host.h"
#include "launchers/modRunholdEnhanced.h"

namespace modRunholdEnhanced {

// Plain module-level data: zeroed at start, lives for the whole program, touched only
// on the user-interface thread.
struct ModuleState {
  host::Boolean running = host::kFalse;
  host::Boolean cancelRequested = host::kFalse;  // pending until a run's common end
  host::Text commandLine;
  host::WindowHandle targetWindow = 0;  // 0: the control target is in effect
  host::ObjectRef targetControl;        // replaced by the next control-target call only
  host::WindowHandle formWindow = 0;    // the window of the form holding targetControl
  host::Text targetPropertyName;        // "Caption" or "Text", whichever took "Initializing"
  host::Variant messages;               // the unit's own copy of the caller's texts
  std::int32_t messageIndex = 0;        // of the text shown last; runs continue from it
  host::TimerId timerId = 0;
  // Of the program that the last call to end saw end; a call refused as busy does not count.
  std::optional<std::uint32_t> exitCode;
};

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
