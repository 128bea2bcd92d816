// Enhanced launch-and-wait: one program at a time, failures reported as numbered
// errors with the system's text, and rotating status texts in a window or control.
#pragma once

#include <cstdint>

#include "host/Boolean.h"
#include "host/Object.h"
#include "host/Text.h"
#include "host/Variant.h"

namespace modRunholdEnhanced {

// Exactly one target: a control (its Caption or Text gets the texts) or a window
// handle. A_7_AB_1_ErrorNumber/A_7_AB_1_ErrorText are reset at entry and always
// written. A few caller mistakes raise host::RuntimeError instead (a control not on a
// form, an array with nothing at its lower bound, a cycle time whose period overflows).
host::Boolean F_7_AB_1_RunholdEnhanced(
    const host::Text& A_7_AB_1_CommandLine, const host::ObjectRef& A_7_AB_1_MessageControl,
    const std::int32_t& A_7_AB_1_MessageHWnd, const std::int32_t& A_7_AB_1_MessageCycleTimeSeconds,
    const host::Variant& A_7_AB_1_MessageArray, const std::int32_t& A_7_AB_1_WaitMilliseconds,
    std::int32_t& A_7_AB_1_ErrorNumber, host::Text& A_7_AB_1_ErrorText,
    const host::Text& A_7_AB_1_EndMessage);
// Ends a wait at its next cancel test; the program keeps running. Never fails.
host::Variant F_7_AB_1_CancelRunholdEnhanced();
host::Boolean F_7_AB_1_IsRunholdEnhancedRunning();
host::Text F_7_AB_1_RunholdEnhancedCommandLine();

}  // namespace modRunholdEnhanced
