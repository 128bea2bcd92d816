// Keyboard navigation between the controls of a form (Tab, arrows, Enter, Esc), for
// every message loop of the program: the outer one and the launchers' event pump.
#pragma once

#include <windows.h>

namespace host::win32::forms {

// True when the message was a keystroke for a form and has been handled as such; the
// loop then neither translates nor dispatches it.
bool RouteKeyboardNavigation(MSG& message);

}  // namespace host::win32::forms
