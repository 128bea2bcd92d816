// <windows.h> as its defaults leave it: the shell's functions come with it (no
// WIN32_LEAN_AND_MEAN). Our headers, and only the public ones, are on the include path.
// Checked before any include: libstdc++'s own headers define NOMINMAX (mingw-w64's
// <windows.h> has min and max macros only for C).
#if defined(NOMINMAX) || defined(WIN32_LEAN_AND_MEAN)
#error "the program's <windows.h> settings are not its own"
#endif
#include <windows.h>

#include <algorithm>
#include <cstddef>
#include <cstdio>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "launchers/modRunholdSimple.h"

#if __has_include("host/LaunchFailure.h") ||       \
                  __has_include("forms/Form.h") || \
                                __has_include("tests/compilers/ThrowAcross.cpp")
#error "more of Runheld than its public headers is on the program's include path"
#endif

std::size_t LongestArgument(const std::wstring& line);

namespace {

// The arguments that CommandLineToArgvW finds in a line, the program's path first.
std::vector<std::wstring> SplitBySystem(const std::u16string& line) {
  const std::wstring wide(line.begin(), line.end());
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(wide.c_str(), &count);
  std::vector<std::wstring> split;
  if (arguments == nullptr) return split;
  for (int i = 0; i < count; ++i) split.emplace_back(arguments[i]);
  ::LocalFree(arguments);
  return split;
}

int Failed(const char* what) {
  std::fprintf(stderr, "own_windows_code: %s\n", what);
  return 1;
}

}  // namespace

int main() {
  // The README's example of the helper, word for word.
  const std::u16string line = host::CommandLineFromArguments(u"C:\\p.exe", {u"a b", u"c\"d", u""});
  if (line != u"\"C:\\p.exe\" \"a b\" \"c\\\"d\" \"\"") return Failed("not the README's line");
  const std::vector<std::wstring> expected = {L"C:\\p.exe", L"a b", L"c\"d", L""};
  if (SplitBySystem(line) != expected) return Failed("CommandLineToArgvW splits it otherwise");
  const std::wstring wide(line.begin(), line.end());
  if (LongestArgument(wide) != 8) return Failed("the lean unit splits it otherwise");
  if (std::min(expected.size(), std::size_t{3}) != 3) return Failed("std::min");
  std::puts("own_windows_code: as expected");
  return 0;
}
