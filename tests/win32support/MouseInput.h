// A mouse input for SendInput at a point of the primary screen, in the absolute
// coordinates the system takes (0 to 65535 across the screen), moving there first.
#pragma once

#include <windows.h>

namespace win32_test {

inline LONG NormalizedMouseCoordinate(LONG pixel, int screenPixels) {
  return static_cast<LONG>((pixel * 65536LL + screenPixels / 2) / screenPixels);
}

inline INPUT MouseInputAt(POINT point, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = NormalizedMouseCoordinate(point.x, ::GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = NormalizedMouseCoordinate(point.y, ::GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

}  // namespace win32_test
