// A key pressed and let go as the system posts it to a window of this thread: through the
// program's own dispatch (dialog navigation first), as the message loop and the units'
// pumps hand it on. The caller pumps afterwards.
#pragma once

#include <windows.h>

namespace win32_test {

inline void PostKeyPress(HWND window, WPARAM key) {
  ::PostMessageW(window, WM_KEYDOWN, key, 0);
  ::PostMessageW(window, WM_KEYUP, key, 0xC0000000);
}

}  // namespace win32_test
