// The launch-to-open race, provoked every time: the units open the process only once
// the program has ended and the system could have freed its id. Each run must still see
// the program end; none may report a failed OpenProcess.
#include <gtest/gtest.h>

#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"
#include "tests/wine/WineFixture.h"
#include "tests/wine/hardening/UnitRuns.h"

namespace {

class LateOpeningHost : public host::win32::Win32Host {
 public:
  LateOpeningHost() : Win32Host(wine_test::ProgramHostOptions()) {}
  host::ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                  std::uint32_t processId) override {
    wine_test::WaitUntilItsIdCouldBeFreed(processId);
    return Win32Host::OpenProcess(desiredAccess, inheritHandle, processId);
  }
};

class LaunchRaceOnWineTest : public wine_test::BothUnitsTest {
 protected:
  LateOpeningHost lateHost_;
  host::ScopedCurrentHost installed_{lateHost_};
};

TEST_F(LaunchRaceOnWineTest, ProgramThatEndsBeforeTheOpenIsSeenToEndByEachUnit) {
  constexpr int kRuns = 10;
  const host::Text endsAtOnce = wine_test::ChildCommandLineFor(0);
  // The system keeps what a process's first starts and process lists set up, so the
  // count starts after the first run.
  std::optional<std::uint32_t> handlesAfterFirstRun;
  for (int run = 1; run <= kRuns; ++run) {
    SCOPED_TRACE(run);
    const wine_test::SimpleRun simple = wine_test::RunSimpleOnce(endsAtOnce);
    EXPECT_EQ(simple.result, host::kTrue);
    // The launch's own handle answers although the program ended before the open.
    EXPECT_EQ(modRunholdSimple::F_7_AB_1_RunholdSimpleExitCode().ToLong(), 0);
    EXPECT_TRUE(simple.boxPrompts.empty()) << host::Utf8FromText(
        host::win32::FromWide(simple.boxPrompts.empty() ? L"" : simple.boxPrompts[0]));

    const win32_test::EnhancedOutcome enhanced =
        wine_test::RunEnhancedOnce(endsAtOnce, ui_.textBox);
    EXPECT_EQ(enhanced.result, host::kTrue);
    EXPECT_EQ(enhanced.errorNumber, 0) << host::Utf8FromText(enhanced.errorText);
    EXPECT_EQ(modRunholdEnhanced::F_7_AB_1_RunholdEnhancedExitCode().ToLong(), 0);
    if (run == 1) handlesAfterFirstRun = wine_test::OwnHandleCount();
  }
  if (handlesAfterFirstRun) {
    EXPECT_EQ(wine_test::OwnHandleCount(), handlesAfterFirstRun);
  }
}

}  // namespace
