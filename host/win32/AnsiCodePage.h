// UTF-16 to the ANSI code page in force, best fit included: what a program that reads
// its text through the ...A entry points gets.
#pragma once

#include <windows.h>

#include <string>

namespace host::win32 {

inline std::string ToAnsiCodePage(const wchar_t* text, int length) {
  if (length <= 0) return {};
  const int ansiLength =
      ::WideCharToMultiByte(CP_ACP, 0, text, length, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(ansiLength > 0 ? ansiLength : 0), '\0');
  if (ansiLength > 0) {
    ::WideCharToMultiByte(CP_ACP, 0, text, length, &ansi[0], ansiLength, nullptr, nullptr);
  }
  return ansi;
}

}  // namespace host::win32
