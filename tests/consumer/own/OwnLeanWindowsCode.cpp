// A unit of the program that sets <windows.h> up its own way, as many do: with our
// macros pushed on it from the command line as well, these would redefine them, a
// warning (-Werror).
#define NOMINMAX
#define WIN32_LEAN_AND_MEAN
#include <windows.h>
// Left out by WIN32_LEAN_AND_MEAN, so named on its own.
#include <shellapi.h>

#include <algorithm>
#include <cstddef>
#include <string>

#include "host/win32/Win32Host.h"

// The length of the longest argument that CommandLineToArgvW finds in a line.
std::size_t LongestArgument(const std::wstring& line) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(line.c_str(), &count);
  if (arguments == nullptr) return 0;
  std::size_t longest = 0;
  for (int i = 0; i < count; ++i) longest = std::max(longest, std::wstring(arguments[i]).size());
  ::LocalFree(arguments);
  return longest;
}
