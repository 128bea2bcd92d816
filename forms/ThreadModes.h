// Before a form goes, what the thread is in the middle of ends: the system's loops that
// move a window by its title bar, track a held title-bar button or run a menu. Each of
// them waits for a mouse-up, a key or a menu end of its own; a window destroyed under
// one of them leaves it waiting for input that no window of ours will get, and the
// program runs on with nothing on the screen.
#pragma once

#include <windows.h>

namespace forms {

// Ends the thread's modes for a form about to be destroyed: EndMenu (the form's menus
// and a control's context menu), the capture released, and for a loop that tracks the
// mouse the mouse-up it waits for. Each loop leaves once the handler that destroys the
// form has returned to it.
void EndThreadModes();

}  // namespace forms
