// What the screen shows in a rectangle, saved as a 24-bit BMP (the scripts turn it
// into PNG where one is wanted).
#pragma once

#include <windows.h>

#include <initializer_list>
#include <string>

namespace win32_test {

// False when the screen could not be read or the file not written.
bool SaveScreenshot(const RECT& screenArea, const std::wstring& bmpPath);

// The smallest rectangle around the windows that are on the screen.
RECT AreaAround(std::initializer_list<HWND> windows);

}  // namespace win32_test
