// modRunholdSimple on the real backend, with real child processes.
#include <gtest/gtest.h>

#include <iostream>
#include <optional>
#include <vector>

#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/wine/ExitCodeCases.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::Text;
using namespace modRunholdSimple;
using wine_test::ChildCommandLineFor;
using wine_test::InstalledHost;
using wine_test::OwnHandleCount;

// Launches real child processes through the unit and checks the result, the state it reports
// during and after the run, and the handles and messages it leaves behind. The launch call holds
// the test's own thread until it returns, so whatever must happen meanwhile, such as observing or
// cancelling, sits in a timer callback that runs when the wait pumps messages. The unit's state
// outlives a single test, so SetUp resets it each time.
class SimpleTest : public testing::Test {
 protected:
  void SetUp() override { ResetModuleStateForTesting(); }
  void ExpectIdle() {
    EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), host::kFalse);
    EXPECT_EQ(F_7_AB_1_RunholdSimpleCommandLine(), u"");
    EXPECT_EQ(CurrentModuleState().cancelRequested, host::kFalse);
  }
};

TEST_F(SimpleTest, ProgramEndingWithinTheFirstWaitGivesTrueWithoutAPump) {
  if (wine_test::WakesOnMessages()) GTEST_SKIP() << "a waiting message is pumped at once";
  // Whether the child ends inside the first 500 ms depends on how fast the machine
  // starts a process, so a run that needed the loop is tried again: a unit that pumps
  // after its first wait pumps on every try.
  constexpr int kTries = 3;
  int pumpedTries = 0;
  for (int attempt = 1; attempt <= kTries; ++attempt) {
    SCOPED_TRACE(attempt);
    wine_test::CountingWindow window;
    // Queued before the call, so it is dispatched during the call only if the unit pumps.
    window.PostWmApp();
    std::optional<std::uint32_t> handlesBefore = OwnHandleCount();

    EXPECT_EQ(F_7_AB_1_RunholdSimple(ChildCommandLineFor(0)), host::kTrue);

    if (handlesBefore) {
      EXPECT_EQ(OwnHandleCount(), handlesBefore) << "a handle was left open";
    }
    ExpectIdle();
    // Must be read before PumpEvents, which delivers the message in any case. The count of 1
    // afterwards shows it was neither lost nor delivered twice.
    const bool pumped = window.AppMessagesDispatched() != 0;
    InstalledHost().PumpEvents();
    EXPECT_EQ(window.AppMessagesDispatched(), 1);
    if (!pumped) break;
    ++pumpedTries;
    std::cout << "[ retry ] try " << attempt
              << ": the child outlived the first 500 ms wait (a slow start), so once more\n";
  }
  // One try without a pump leaves the loop with at most 2 counted; three pumped tries make 3,
  // which fails.
  EXPECT_LT(pumpedTries, kTries) << "events were pumped although the child ended at once";
}

struct Observation {
  host::Boolean running;
  Text commandLine;
};
// At namespace scope because a timer callback has no parameter for the test's own data. The test
// clears it first, as it would keep entries from an earlier run.
std::vector<Observation> observations;

void CALLBACK ObserveSimpleUnit(HWND, UINT, UINT_PTR, DWORD) {
  observations.push_back({F_7_AB_1_IsRunholdSimpleRunning(), F_7_AB_1_RunholdSimpleCommandLine()});
}

TEST_F(SimpleTest, LongerProgramKeepsTheThreadResponsiveAndGivesTrue) {
  observations.clear();
  const Text commandLine = ChildCommandLineFor(2500);
  DWORD start = ::GetTickCount();
  host::Boolean result = host::kFalse;
  {
    // The block ends the observer's life as soon as the call returns, before the observations are
    // checked; a later tick would record an idle unit and fail the loop below.
    wine_test::ThreadTimer observer(300, &ObserveSimpleUnit);
    result = F_7_AB_1_RunholdSimple(commandLine);
  }
  // Unsigned subtraction stays right even if the tick count wraps to zero during the run.
  DWORD elapsed = ::GetTickCount() - start;

  EXPECT_EQ(result, host::kTrue);
  EXPECT_GE(elapsed, 2500u);
  // Waits of 500 ms with a pump after each: several ticks were served during the run.
  ASSERT_GE(observations.size(), 3u);
  for (const Observation& seen : observations) {
    EXPECT_EQ(seen.running, host::kTrue);
    EXPECT_EQ(seen.commandLine, commandLine);
  }
  ExpectIdle();
}

TEST_F(SimpleTest, MissingProgramShowsTheLaunchFailureBox) {
  const Text commandLine = u"Z:\\runheld\\missing\\program.exe";
  // Has to exist before the call, since the message box holds this thread until something closes
  // it.
  wine_test::MessageBoxCloser closer(IDOK);

  EXPECT_EQ(F_7_AB_1_RunholdSimple(commandLine), host::kFalse);

  ASSERT_EQ(closer.Boxes().size(), 1u);
  EXPECT_EQ(closer.Boxes()[0].title, L"Runheld");
  EXPECT_EQ(closer.Boxes()[0].prompt, L"An error occurred with the Shell command: \r\n\"" +
                                          host::win32::ToWide(commandLine) +
                                          L"\"\r\nError: 53\r\nFile not found");
  // ExpectIdle doesn't fit here: after a failed start the unit is not running, yet it keeps the
  // command line.
  EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), host::kFalse);
  EXPECT_EQ(F_7_AB_1_RunholdSimpleCommandLine(), commandLine);
}

TEST_F(SimpleTest, ExitCodeOfTheProgramComesBack) {
  wine_test::ExpectEachExitCodeComesBack([](const Text& commandLine) {
    EXPECT_EQ(F_7_AB_1_RunholdSimple(commandLine), host::kTrue);
    return F_7_AB_1_RunholdSimpleExitCode();
  });
  const Text missing = u"Z:\\runheld\\missing\\program.exe";
  wine_test::MessageBoxCloser closer(IDOK);
  EXPECT_EQ(F_7_AB_1_RunholdSimple(missing), host::kFalse);
  // Coming after the runs above, this also shows that no earlier exit code lingers.
  EXPECT_TRUE(F_7_AB_1_RunholdSimpleExitCode().IsEmpty()) << "a failed start has none";
}

// Stops its own timer first, so later ticks cannot ask for a second cancel.
void CALLBACK CancelSimpleUnitOnce(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  F_7_AB_1_CancelRunholdSimple();
}

TEST_F(SimpleTest, CancelEndsTheWaitAndLeavesTheProgramRunning) {
  wine_test::ChildEvents child(L"simple_cancel");
  std::optional<std::uint32_t> handlesBefore = OwnHandleCount();
  // Starts as true, so the false expected below can only come from the call.
  host::Boolean result = host::kTrue;
  {
    wine_test::ThreadTimer cancel(1000, &CancelSimpleUnitOnce);
    result = F_7_AB_1_RunholdSimple(ChildCommandLineFor(30000, L"simple_cancel"));
  }

  EXPECT_EQ(result, host::kFalse);
  if (handlesBefore) {
    // Compared before the test opens its own handle to the child, which would raise the count.
    EXPECT_EQ(OwnHandleCount(), handlesBefore) << "a handle was left open";
  }
  ExpectIdle();
  EXPECT_TRUE(child.WaitAlive(0));
  // Opened before the child is told to quit: the handle stays valid past its exit, so the last
  // wait can confirm the end and the child doesn't linger for its 30 seconds.
  host::win32::UniqueHandle process = wine_test::OpenOwnRunningChild();
  ASSERT_TRUE(process) << "the child ended with the wait";
  child.Quit();
  EXPECT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
}

}  // namespace
