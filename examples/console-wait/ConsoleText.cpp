/*
 * Reads the process's command line, either as the raw text after the program name or split into
 * arguments, and writes text lines to a standard stream.
 */
#include "ConsoleText.h"

// Needs windows.h first.
#include <shellapi.h>

#include <cwchar>
#include <string>

host::Text CommandLineTail() {
  const wchar_t* rest = ::GetCommandLineW();
  // A quoted name ends at the next quote, an unquoted one at the first blank: "C:\My Tools\a.exe"
  // x "y z" leaves x "y z".
  if (*rest == L'"') {
    ++rest;
    while (*rest != L'\0' && *rest != L'"') ++rest;
    if (*rest == L'"') ++rest;
  } else {
    while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') ++rest;
  }
  while (*rest == L' ' || *rest == L'\t') ++rest;
  return host::Text(rest, rest + std::wcslen(rest));
}

std::vector<host::Text> Arguments() {
  std::vector<host::Text> arguments;
  int count = 0;
  LPWSTR* split = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (split == nullptr) return arguments;
  // Element 0 is the program's own name, so the copy starts at 1.
  for (int i = 1; i < count; ++i)
    arguments.emplace_back(split[i], split[i] + std::wcslen(split[i]));
  ::LocalFree(split);
  return arguments;
}

void WriteLine(DWORD stream, const host::Text& text) {
  const std::wstring wide = std::wstring(text.begin(), text.end()) + L"\r\n";
  const HANDLE handle = ::GetStdHandle(stream);
  if (handle == nullptr || handle == INVALID_HANDLE_VALUE) return;
  DWORD mode = 0;
  DWORD written = 0;
  // GetConsoleMode fails for a file or pipe, which sends redirected output on to the UTF-8 path.
  if (::GetConsoleMode(handle, &mode)) {
    ::WriteConsoleW(handle, wide.data(), static_cast<DWORD>(wide.size()), &written, nullptr);
    return;
  }
  const int wideLength = static_cast<int>(wide.size());
  // The first call just measures; the explicit length keeps a terminating null out of the output.
  const int length =
      ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string utf8(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, wide.data(), wideLength, &utf8[0], length, nullptr, nullptr);
  ::WriteFile(handle, utf8.data(), static_cast<DWORD>(utf8.size()), &written, nullptr);
}
