// Many runs of each unit in a row on the real backend: what the process holds must not
// grow with them.
#include <gtest/gtest.h>

#include <functional>
#include <iostream>

#include "host/Text.h"
#include "tests/wine/WineFixture.h"
#include "tests/wine/hardening/UnitRuns.h"

namespace {

struct Holdings {
  std::optional<std::uint32_t> handles;
  std::uint32_t windows;
  std::uint64_t committedBytes;
};
Holdings Now() {
  return {wine_test::OwnHandleCount(), probe::OwnWindowCount(), probe::CommittedPrivateBytes()};
}

class SoakOnWineTest : public wine_test::BothUnitsTest {
 protected:
  // Makes `runs` runs in a row; gives how many did not end True.
  static int FailuresOf(int runs, const std::function<host::Boolean()>& run) {
    int failed = 0;
    for (int i = 0; i < runs; ++i) failed += run() == host::kTrue ? 0 : 1;
    return failed;
  }
};

TEST_F(SoakOnWineTest, ManyRunsOfEachUnitLeaveHandlesWindowsAndMemoryFlat) {
  // A run takes about 80 ms under Wine (mostly the process start), so CI soaks 100 runs
  // of each unit; the bench makes the full 1,000 and prints the same counts.
  constexpr int kRuns = 100;
  // Committed memory moves in heap blocks, not bytes: one block of slack. A leak of
  // some 650 bytes a run or more shows here, a tenth of that in the bench.
  constexpr std::uint64_t kMemorySlackBytes = 64 * 1024;
  const host::Text endsAtOnce = wine_test::ChildCommandLineFor(0);
  const host::Text notThere = u"Z:\\runheld\\missing\\program.exe";
  const struct {
    const char* name;
    std::function<host::Boolean(const host::Text&)> run;
  } units[] = {
      {"simple",
       [&](const host::Text& commandLine) {
         const wine_test::SimpleRun run = wine_test::RunSimpleOnce(commandLine);
         // A run that fails says why: its boxes' prompts.
         for (const std::wstring& prompt : run.boxPrompts) {
           std::cout << "[ soak ] simple run's box: "
                     << host::Utf8FromText(host::Text(prompt.begin(), prompt.end())) << "\n";
         }
         return run.result;
       }},
      {"enhanced",
       [&](const host::Text& commandLine) {
         const win32_test::EnhancedOutcome outcome =
             wine_test::RunEnhancedOnce(commandLine, ui_.textBox);
         if (outcome.result != host::kTrue) {
           std::cout << "[ soak ] enhanced run's error " << outcome.errorNumber << ": "
                     << host::Utf8FromText(outcome.errorText) << "\n";
         }
         return outcome.result;
       }},
  };
  for (const auto& unit : units) {
    SCOPED_TRACE(unit.name);
    const auto runEndingAtOnce = [&] { return unit.run(endsAtOnce); };
    // What the first runs bring in, the system keeps for the later ones. That includes
    // a failed launch: the C++ run time's first exception in a process takes two handles
    // for good (a program that throws three times reads 15, 17, 17, 17 under Wine), which
    // would read as a leak of the first failure of the counted runs.
    std::cout << "[ soak ] " << unit.name << ": a launch of a missing program first and last\n";
    ASSERT_EQ(unit.run(notThere), host::kFalse);
    ASSERT_EQ(FailuresOf(20, runEndingAtOnce), 0);
    const Holdings before = Now();
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(FailuresOf(kRuns, runEndingAtOnce), 0);
    // Failed launches after the first keep nothing either.
    EXPECT_EQ(unit.run(notThere), host::kFalse);
    const Holdings after = Now();
    std::cout << "[ soak ] " << unit.name << ": " << kRuns << " runs in "
              << ::GetTickCount() - start << " ms; handles " << before.handles.value_or(0) << " -> "
              << after.handles.value_or(0) << ", windows " << before.windows << " -> "
              << after.windows << ", committed " << before.committedBytes << " -> "
              << after.committedBytes << " bytes\n";
    if (before.handles) {
      EXPECT_EQ(after.handles, before.handles);
    }
    EXPECT_EQ(after.windows, before.windows);
    EXPECT_LE(after.committedBytes, before.committedBytes + kMemorySlackBytes);
  }
}

}  // namespace
