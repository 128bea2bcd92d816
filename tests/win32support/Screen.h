// The screen as the system shows it to this process.
#pragma once

#include <windows.h>

#include "host/win32/UniqueHandle.h"

namespace win32_test {

// Pixels per inch along LOGPIXELSX or LOGPIXELSY. A process takes its resolution when
// it starts; a DPI-aware one gets the display's own.
inline int ScreenDpi(int axis = LOGPIXELSY) {
  const host::win32::WindowDc screen;
  return ::GetDeviceCaps(screen.get(), axis);
}

}  // namespace win32_test
