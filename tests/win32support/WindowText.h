// The text of a window of this process, as wide text.
#pragma once

#include <windows.h>

#include <string>

#include "host/win32/WideText.h"
#include "host/win32/WindowText.h"

namespace win32_test {

// Not for another program's window, whose text the system may not have: the end-to-end
// driver asks those with WM_GETTEXT (e2e::TextOf).
inline std::wstring WindowTextOf(HWND window) {
  return host::win32::ToWide(host::win32::ReadWindowText(window));
}

}  // namespace win32_test
