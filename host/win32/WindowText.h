// A window's text, read and written through the wide entry points.
#pragma once

#include <windows.h>

#include "host/Text.h"

namespace host::win32 {

Text ReadWindowText(HWND window);
void WriteWindowText(HWND window, const Text& text);

}  // namespace host::win32
