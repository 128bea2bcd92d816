// Finding other programs' windows and reading them as a user (or a screen reader) would.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct TopLevelFilter {
  DWORD processId = 0;                 // 0: any process
  const wchar_t* className = nullptr;  // nullptr: any class
  bool visibleOnly = true;
};

std::vector<HWND> TopLevelWindows(const TopLevelFilter& filter);

DWORD ProcessOfWindow(HWND window);
std::wstring ClassOf(HWND window);

// WM_GETTEXT across processes; a window that does not answer within a few seconds
// reads as empty text.
std::wstring TextOf(HWND window);

// The window's place inside its parent's client area.
RECT RectInParent(HWND window);

}  // namespace e2e
