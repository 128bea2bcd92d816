// Simple launch-and-wait: starts a command line, waits until the program ends while
// the caller's window stays responsive, and shows every failure in a message box.
#pragma once

#include "host/Boolean.h"
#include "host/Text.h"
#include "host/Variant.h"

namespace modRunholdSimple {

// True when the launched program was seen to end; False on any failure or a cancel.
// Pumps events while it waits, so event handlers (even a nested call) run inside it.
host::Boolean F_7_AB_1_RunholdSimple(const host::Text& A_7_AB_1_CommandLine);
// Ends a wait at its next loop-head test; the program keeps running. Never fails.
host::Variant F_7_AB_1_CancelRunholdSimple();
host::Boolean F_7_AB_1_IsRunholdSimpleRunning();
host::Text F_7_AB_1_RunholdSimpleCommandLine();

}  // namespace modRunholdSimple
