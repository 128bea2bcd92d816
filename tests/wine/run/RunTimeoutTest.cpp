// A timeout that ends the tree ends every process of it; one that ends the program or
// only stops waiting leaves the rest running. What the program wrote before is kept.
#include <gtest/gtest.h>

#include <thread>

#include "run/Run.h"
#include "tests/wine/run/RunChild.h"

namespace {

using runheld::OnTimeout;
using runheld::Outcome;
using wine_test::ChildWith;
using wine_test::EndAll;
using wine_test::IdsIn;
using wine_test::IsRunning;

// Each child tree would last 60 seconds, far beyond the 1.5 second timeout, so whatever is gone
// afterwards was ended by the run and did not finish by itself.
TEST(RunTimeoutTest, EachWayOfEndingLeavesWhatItShould) {
  const struct {
    const char* what;
    OnTimeout onTimeout;
    runheld::WaitFor waitFor;
    bool programLeft;
    bool childrenLeft;
  } cases[] = {
      {"the tree ended", OnTimeout::kEndTree, runheld::WaitFor::kProgram, false, false},
      {"the tree waited for and ended", OnTimeout::kEndTree, runheld::WaitFor::kTree, false, false},
      {"the program ended", OnTimeout::kEndProgram, runheld::WaitFor::kProgram, false, true},
      {"the wait stopped", OnTimeout::kStopWaiting, runheld::WaitFor::kTree, true, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runheld::RunOptions options = ChildWith({L"tree", L"3", L"60000"});
    options.output = runheld::Stream::Capture();
    // Long enough for the program to start its three children and write their ids, which the
    // checks below depend on.
    options.timeout = std::chrono::milliseconds(1500);
    options.onTimeout = c.onTimeout;
    options.waitFor = c.waitFor;
    const runheld::RunResult result = runheld::Run(options);
    const std::vector<DWORD> children = IdsIn(result.output);
    EXPECT_EQ(result.outcome, Outcome::kTimedOut);
    EXPECT_EQ(result.problem, runheld::Problem::kNone);
    // An exit code is there exactly when the program was ended; a wait that merely stopped has
    // none to report.
    EXPECT_EQ(result.exitCode.has_value(), !c.programLeft);
    if (!c.programLeft) {
      EXPECT_EQ(result.exitCode, 1u);
    }
    // What it wrote before the timeout is the caller's.
    ASSERT_EQ(children.size(), 3u) << result.output;
    // Probed before EndAll, which would make every process look ended.
    EXPECT_EQ(IsRunning(result.processId), c.programLeft);
    for (const DWORD child : children) EXPECT_EQ(IsRunning(child), c.childrenLeft) << child;
    // Clears up the cases that leave processes running; ids that can no longer be opened are
    // skipped.
    EndAll(children);
    EndAll({result.processId});
  }
}

// The ids are probed right after the run returns, with no pause, so a wait that came back while a
// child still ran would be caught.
TEST(RunTimeoutTest, ATreeWaitLastsUntilItsLastProcessHasEnded) {
  runheld::RunOptions options = ChildWith({L"tree", L"2", L"700"});
  options.output = runheld::Stream::Capture();
  options.waitFor = runheld::WaitFor::kTree;
  options.timeout = std::chrono::seconds(30);
  const runheld::RunResult result = runheld::Run(options);
  ASSERT_TRUE(result.Succeeded()) << static_cast<int>(result.outcome);
  const std::vector<DWORD> children = IdsIn(result.output);
  ASSERT_EQ(children.size(), 2u);
  for (const DWORD child : children) EXPECT_FALSE(IsRunning(child)) << child;
}

TEST(RunTimeoutTest, ACancelFromAnotherThreadEndsTheWait) {
  // Declared before the thread and the options, which both refer to it, so it outlives them.
  runheld::Cancellation cancellation;
  std::thread canceller([&] {
    ::Sleep(300);
    cancellation.Cancel();
  });
  runheld::RunOptions options = ChildWith({L"60000"});
  options.cancellation = &cancellation;
  // A cancel follows this choice as a timeout does: the program is ended, which the last check
  // confirms.
  options.onTimeout = OnTimeout::kEndProgram;
  options.waiting = runheld::Waiting::kBlock;
  const runheld::RunResult result = runheld::Run(options);
  // A std::thread destroyed while still joinable terminates the whole test program.
  canceller.join();
  EXPECT_EQ(result.outcome, Outcome::kCancelled);
  EXPECT_FALSE(IsRunning(result.processId));
}

}  // namespace
