/*
 * Moves window text between the system's wide strings and Text.
 */
#include "host/win32/forms/WindowText.h"

#include <string>

#include "host/win32/WideText.h"

namespace host::win32::forms {

Text ReadWindowText(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  // One extra element holds the terminator that GetWindowTextW writes; copied excludes it, so a
  // 5-character title needs 6 elements.
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(window, &text[0], length + 1);
  return FromWide(text.data(), static_cast<std::size_t>(copied > 0 ? copied : 0));
}

void WriteWindowText(HWND window, const Text& text) { ::SetWindowTextW(window, WidePointer(text)); }

}  // namespace host::win32::forms
