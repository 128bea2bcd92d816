// ToAnsi and FromAnsi: the ANSI code page's conversion, for the units' ...A texts.
#include <windows.h>

#include <climits>
#include <string>

#include "host/win32/AnsiCodePage.h"
#include "host/win32/WideText.h"
#include "host/win32/Win32Host.h"

namespace host::win32 {
namespace {

int CheckedLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX)) {
    throw StandardRuntimeError(run_error::kOverflow);
  }
  return static_cast<int>(length);
}

}  // namespace

std::string Win32Host::ToAnsi(const Text& text) const {
  return ToAnsiCodePage(WidePointer(text), CheckedLength(text.size()));
}

Text Win32Host::FromAnsi(const std::string& ansi) const {
  if (ansi.empty()) return {};
  int ansiLength = CheckedLength(ansi.size());
  int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, &wide[0], length);
  return FromWide(wide.data(), wide.size());
}

}  // namespace host::win32
