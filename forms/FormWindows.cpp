/*
 * Keeps one list of the loaded forms' windows, extended when a form's window is created and
 * trimmed at its WM_NCDESTROY, and uses it to close them all or to choose an owner for a modal
 * box.
 */
#include "forms/FormWindows.h"

#include <algorithm>
#include <vector>

namespace forms {
namespace {

// The windows of the forms that are loaded, oldest first.
std::vector<HWND>& LoadedFormWindows() {
  static std::vector<HWND> windows;
  return windows;
}

}  // namespace

void RememberFormWindow(HWND window) { LoadedFormWindows().push_back(window); }

void ForgetFormWindow(HWND window) {
  std::vector<HWND>& windows = LoadedFormWindows();
  windows.erase(std::remove(windows.begin(), windows.end(), window), windows.end());
}

bool IsFormWindow(HWND window) {
  wchar_t className[32] = {};
  return ::GetClassNameW(window, className, 32) > 0 && ::lstrcmpW(className, kFormWindowClass) == 0;
}

void PostCloseToEveryForm() {
  // Posting returns before a form reacts, so no form leaves the list during this loop.
  for (HWND window : LoadedFormWindows()) ::PostMessageW(window, WM_CLOSE, 0, 0);
}

// The active window wins if it is a listed form; otherwise the oldest visible form is taken, or
// null when none is visible.
HWND WindowForModalBoxes() {
  const std::vector<HWND>& windows = LoadedFormWindows();
  HWND active = ::GetActiveWindow();
  if (std::find(windows.begin(), windows.end(), active) != windows.end()) return active;
  for (HWND window : windows) {
    if (::IsWindowVisible(window)) return window;
  }
  return nullptr;
}

}  // namespace forms
