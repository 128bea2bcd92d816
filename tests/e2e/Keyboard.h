// The real keyboard: key presses through the system's input queue, to the window that
// has the focus, as a user types them.
#pragma once

#include <windows.h>

namespace e2e {

void PressKey(WORD virtualKey);
// A key pressed while Alt is held (Alt+F4).
void PressAltKey(WORD virtualKey);

}  // namespace e2e
