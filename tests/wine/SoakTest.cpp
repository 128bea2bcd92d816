// Many runs of each unit in a row on the real backend: what the process holds must not
// grow with them.
#include <gtest/gtest.h>

#include <iostream>

#include "TestSupport.h"
#include "UnitRuns.h"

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
  // Runs each unit `runs` times in a row; gives how many did not end True.
  int RunEach(int runs, const char* unit) {
    const host::Text endsAtOnce = wine_test::ChildCommandLine(0);
    int failed = 0;
    for (int run = 0; run < runs; ++run) {
      const bool ended =
          unit[0] == 's'
              ? wine_test::RunSimpleOnce(endsAtOnce).result == host::kTrue
              : wine_test::RunEnhancedOnce(endsAtOnce, ui_.textBox).result == host::kTrue;
      if (!ended) ++failed;
    }
    return failed;
  }
};

TEST_F(SoakOnWineTest, ManyRunsOfEachUnitLeaveHandlesWindowsAndMemoryFlat) {
  // A run takes about 80 ms under Wine (mostly the process start), so CI soaks 100 runs
  // of each unit; the bench makes the full 1,000 and prints the same counts.
  constexpr int kRuns = 100;
  // Heap pages that the first runs bring in stay for reuse; growth past this is a leak
  // of about a hundred bytes or more a run.
  constexpr std::uint64_t kMemorySlackBytes = 128 * 1024;
  for (const char* unit : {"simple", "enhanced"}) {
    SCOPED_TRACE(unit);
    ASSERT_EQ(RunEach(20, unit), 0);
    const Holdings before = Now();
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(RunEach(kRuns, unit), 0);
    const Holdings after = Now();
    std::cout << "[ soak ] " << unit << ": " << kRuns << " runs in " << ::GetTickCount() - start
              << " ms; handles " << before.handles.value_or(0) << " -> "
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
