/*
 * Runs each exit code with each running time through the caller's function and compares what comes
 * back.
 */
#include "tests/wine/ExitCodeCases.h"

#include <gtest/gtest.h>

#include <cstdint>
#include <iostream>
#include <string>

#include "tests/wine/WineFixture.h"

namespace wine_test {

void ExpectEachExitCodeComesBack(
    const std::function<host::Variant(const host::Text& commandLine)>& runAndReadExitCode) {
  for (const std::uint32_t code : {0u, 3u, 259u, 0xFFFFFFFEu}) {
    for (const int runsForMs : {0, 1200}) {
      SCOPED_TRACE(std::to_string(code) + " after " + std::to_string(runsForMs) + " ms");
      // The child gets a command such as "exit 259 1200": the code, then the milliseconds it runs.
      const host::Variant exitCode = runAndReadExitCode(ChildCommandLineWith(
          L"exit " + std::to_wstring(code) + L" " + std::to_wstring(runsForMs)));
      if (exitCode.IsEmpty()) {
        ADD_FAILURE() << "no exit code";
        continue;
      }
      // A Long is signed: 0xFFFFFFFE comes back as -2, and the cast makes it 4294967294 again.
      EXPECT_EQ(static_cast<std::uint32_t>(exitCode.ToLong()), code);
      std::cout << "[ exit code ] " << code << " read as " << exitCode.ToLong() << "\n";
    }
  }
}

}  // namespace wine_test
