// Some tests of this program run again in a process of their own, started with what a
// process takes only at its start: the screen's DPI (the prefix's "LogPixels", read
// when a process starts), whether the visual styles' theme is on (the prefix's
// "ThemeActive", read when the theme library loads) and the place that the system gives
// a program's new windows (the start-up information, as a shortcut gives it); and the
// name of a colour scheme that the child puts on itself (ColourSchemeSetByParent).
#pragma once

#include <windows.h>

#include <optional>
#include <string>

#include "tests/win32support/Screen.h"

namespace wine_test {

struct ChildRunSettings {
  int dpi = 0;                      // 0: the prefix's own
  std::optional<bool> themeActive;  // none: the prefix's own
  std::optional<POINT> startPosition;
  std::wstring colourScheme;  // empty: the prefix's colours
};

// Runs the tests that `filter` selects (as --gtest_filter) in a new process of this
// program, with `settings`, and returns its exit code: 0 when they all passed. Their
// output goes where this program's goes. A DPI is set for the whole prefix while the
// child runs, and 96 again on every way out; a theme setting likewise, and the prefix's
// own again afterwards.
DWORD RunTestsInChild(const std::wstring& filter, const ChildRunSettings& settings);

// The DPI that the parent set for this process through RunTestsInChild; 0 when none.
int DpiSetByParent();
// Whether the parent turned the theme on or off for this process; none when it left
// the prefix's.
std::optional<bool> ThemeSetByParent();
// The colour scheme that the parent asked this process to take; empty when none.
std::wstring ColourSchemeSetByParent();

// The screen's resolution as the system gives it to this process.
using win32_test::ScreenDpi;

}  // namespace wine_test
