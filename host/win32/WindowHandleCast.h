// Window handles cross the seam narrowed to 32 bits. That is lossless on 64-bit
// Windows too: window handles are shared with 32-bit processes and so always fit.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/Host.h"

namespace host::win32 {

inline HWND ToHwnd(WindowHandle window) {
  return static_cast<HWND>(LongToHandle(static_cast<LONG>(window)));
}

inline WindowHandle FromHwnd(HWND window) {
  return static_cast<WindowHandle>(HandleToLong(window));
}

}  // namespace host::win32
