/*
 * Prints the driver's lines as UTF-8 and turns a check that does not hold into a thrown
 * ScenarioFailure, which carries the text in UTF-8.
 */
#include "Report.h"

#include <windows.h>

#include <cstdio>

namespace e2e {

ScenarioFailure::ScenarioFailure(const std::wstring& what) : std::runtime_error(Utf8(what)) {}

std::wstring Quoted(const std::wstring& text) {
  std::wstring quoted = L"\"";
  for (wchar_t c : text) {
    if (c == L'\r') {
      quoted += L"\\r";
    } else if (c == L'\n') {
      quoted += L"\\n";
    } else {
      quoted += c;
    }
  }
  return quoted + L"\"";
}

void Say(const std::wstring& line) {
  std::printf("  %s\n", Utf8(line).c_str());
  // Output into a pipe is buffered; the flush shows each line at once.
  std::fflush(stdout);
}

void Fail(const std::wstring& what) { throw ScenarioFailure(what); }

void Check(bool condition, const std::wstring& what) {
  if (!condition) Fail(what);
}

}  // namespace e2e
