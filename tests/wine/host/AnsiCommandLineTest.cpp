// Arguments that the default ANSI code page could re-split (the suite under 932 runs the
// same table in CodePageTest).
#include <gtest/gtest.h>

#include "tests/wine/AnsiCommandLines.h"

namespace {

TEST(AnsiCommandLineTest, NoListSplitsOtherwiseThroughTheAnsiCommandLine) {
  wine_test::ExpectNoListSplitsOtherwiseThroughTheAnsiCommandLine();
}

}  // namespace
