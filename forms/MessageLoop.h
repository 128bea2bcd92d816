// The one way this program handles a thread message, shared by every message loop:
// the outer loop that runs the program and the launchers' event pump. Sharing it means
// no loop can skip the keyboard navigation of the forms (Tab, arrows, Enter).
#pragma once

#include <windows.h>

#include <functional>

namespace forms {

// True when the message was a keystroke for one of our forms and has been handled as
// such (Tab, arrows, Enter); it is then neither translated nor dispatched. The Win32
// host's message filter while our forms are open.
bool RouteKeyboardNavigation(MSG& message);

// The program's outer loop: waits for messages and handles them until `done` says so
// (checked after each one), or until a WM_QUIT arrives. Gives the quit code, or 0.
int RunMessageLoopUntil(const std::function<bool()>& done);

// Makes the outer loop look at its end condition again. For everything that can make
// the condition true (a form destroyed, the last running handler returned): that can
// happen inside GetMessage, while it handles a message sent from another program, and
// GetMessage would then go on waiting for a message that may never come.
void WakeMessageLoop();

}  // namespace forms
