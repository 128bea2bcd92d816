// The enhanced unit's module state: what its call, its status timer and its queries keep
// between calls. The unit's own files reach it through modRunholdEnhancedPrivate.h, its
// tests through modRunholdEnhancedForTesting.h; the program only through the queries.
#pragma once

#include <cstdint>
#include <optional>

#include "host/Host.h"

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

}  // namespace modRunholdEnhanced
