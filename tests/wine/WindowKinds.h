// What kind of control a window of the forms layer is, told from its system class and
// style, so that the tests look at the real windows and not at how they were made.
#pragma once

#include <windows.h>

#include <vector>

namespace wine_test {

enum class WindowKind { Label, TextBox, Frame, OptionButton, CommandButton, Other };

inline WindowKind KindOfWindow(HWND window) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  if (::lstrcmpiW(className, L"Static") == 0) return WindowKind::Label;
  if (::lstrcmpiW(className, L"Edit") == 0) return WindowKind::TextBox;
  if (::lstrcmpiW(className, L"Button") != 0) return WindowKind::Other;
  switch (::GetWindowLongW(window, GWL_STYLE) & BS_TYPEMASK) {
    case BS_GROUPBOX:
      return WindowKind::Frame;
    case BS_RADIOBUTTON:
    case BS_AUTORADIOBUTTON:
      return WindowKind::OptionButton;
    case BS_PUSHBUTTON:
    case BS_DEFPUSHBUTTON:
      return WindowKind::CommandButton;
    default:
      return WindowKind::Other;
  }
}

// Every control under `container`, each container before what it holds.
inline void AllControls(HWND container, std::vector<HWND>& windows) {
  for (HWND child = ::GetWindow(container, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    windows.push_back(child);
    AllControls(child, windows);
  }
}

}  // namespace wine_test
