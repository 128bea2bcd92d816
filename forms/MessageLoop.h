// The program's outer loop, and the keyboard navigation of the forms (Tab, arrows,
// Enter) that every loop of the program asks first: the outer loop here, and the Win32
// host's pump through its message filter (HostOptionsForForms), so that no loop skips it.
//
// WM_QUIT: the host's pump leaves one it takes for the caller's outer loop (it posts it
// again), which is what a program of its own built on the host needs. In this program
// none reaches a loop: it posts none (QuitFromOutside.h says why), and one that another
// program posts is turned into a close of the forms by QuitFromOutside before any loop
// sees it. RunMessageLoopUntil still ends on one, should it come some other way.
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
