#include "host/win32/WindowText.h"

#include <algorithm>
#include <string>

#include "host/win32/WideText.h"

namespace host::win32 {

Text ReadWindowText(HWND window) {
  int length = ::GetWindowTextLengthW(window);
  if (length <= 0) return {};
  std::wstring text(static_cast<std::size_t>(length) + 1, L'\0');
  int copied = ::GetWindowTextW(window, &text[0], length + 1);
  // The text may have changed since its length was asked; only what fits is read.
  if (copied <= 0) return {};
  return FromWide(text.data(), std::min(static_cast<std::size_t>(copied), text.size() - 1));
}

void WriteWindowText(HWND window, const Text& text) { ::SetWindowTextW(window, WidePointer(text)); }

}  // namespace host::win32
