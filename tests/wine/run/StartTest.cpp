// runheld::Start on the real system: the owner (wait, end, exit code, the handle it
// keeps), the callback on the starting thread from its own loop, one at a time and in
// the order the programs ended, and a timeout that ends the tree.
#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "run/Start.h"
#include "tests/wine/run/RunChild.h"
#include "tests/wine/run/StartLoop.h"

namespace {

using namespace std::chrono_literals;
using runheld::Outcome;
using runheld::RunResult;
using wine_test::ChildWith;
using wine_test::EndAll;
using wine_test::IdsIn;
using wine_test::IsRunning;
using wine_test::LoopFor;
using wine_test::LoopUntil;
using wine_test::TaggedChild;

TEST(StartTest, TheCallbackComesOnTheStartingThreadFromItsLoopAlone) {
  TaggedChild child(L"loop");
  int calls = 0;
  DWORD thread = 0;
  RunResult seen;
  runheld::RunningProgram program = runheld::Start(child.Options(), [&](const RunResult& result) {
    ++calls;
    thread = ::GetCurrentThreadId();
    seen = result;
  });
  ASSERT_TRUE(program.Started()) << program.Result().message;
  EXPECT_NE(program.Handle(), nullptr);
  EXPECT_EQ(program.Result().processId, program.ProcessId());
  ASSERT_TRUE(child.WaitAlive());
  EXPECT_FALSE(program.Wait(100ms));
  EXPECT_FALSE(program.Ended());
  EXPECT_EQ(program.ExitCode(), std::nullopt);

  child.Quit();
  // A wait on the owner pumps nothing: the callback waits for the loop.
  ASSERT_TRUE(program.Wait(10s));
  EXPECT_EQ(program.ExitCode(), 1u);
  EXPECT_EQ(program.Result().exitCode, 1u);
  EXPECT_EQ(calls, 0);
  ASSERT_TRUE(LoopUntil([&] { return calls > 0; }));
  EXPECT_EQ(thread, ::GetCurrentThreadId());
  EXPECT_EQ(seen.outcome, Outcome::kExited);
  EXPECT_EQ(seen.exitCode, 1u);
  EXPECT_EQ(seen.processId, program.ProcessId());
  LoopFor(200);
  EXPECT_EQ(calls, 1);
}

// Three programs ended in a set order; the first callback pumps until the second end has
// been posted, and the second still comes only once the first has returned.
TEST(StartTest, CallbacksComeOneAtATimeInTheOrderTheProgramsEnded) {
  TaggedChild children[] = {TaggedChild(L"order_a"), TaggedChild(L"order_b"),
                            TaggedChild(L"order_c")};
  std::vector<std::string> events;
  std::optional<runheld::RunningProgram> programs[3];
  bool inside = false;
  const int endOrder[] = {1, 2, 0};
  for (int i = 0; i < 3; ++i) {
    programs[i] = runheld::Start(children[i].Options(), [&, i](const RunResult&) {
      events.push_back((inside ? "nested " : "") + std::to_string(i));
      if (i != endOrder[0]) return;
      inside = true;
      const int next = endOrder[1];
      children[next].Quit();
      ASSERT_TRUE(programs[next]->Wait(10s));
      LoopFor(300);
      inside = false;
    });
    ASSERT_TRUE(programs[i]->Started());
    ASSERT_TRUE(children[i].WaitAlive());
  }
  children[endOrder[0]].Quit();
  ASSERT_TRUE(programs[endOrder[0]]->Wait(10s));
  ASSERT_TRUE(LoopUntil([&] { return events.size() == 2; }));
  children[endOrder[2]].Quit();
  ASSERT_TRUE(LoopUntil([&] { return events.size() == 3; }));
  EXPECT_EQ(events, (std::vector<std::string>{"1", "2", "0"}));
}

TEST(StartTest, EndTakesTheTreeItWasStartedWith) {
  const struct {
    const char* what;
    runheld::WaitFor waitFor;
    runheld::OnTimeout onTimeout;
    bool childrenLeft;
  } cases[] = {
      {"a tree waited for", runheld::WaitFor::kTree, runheld::OnTimeout::kStopWaiting, false},
      {"a tree to end at a timeout", runheld::WaitFor::kProgram, runheld::OnTimeout::kEndTree,
       false},
      {"no tree", runheld::WaitFor::kProgram, runheld::OnTimeout::kEndProgram, true},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runheld::RunOptions options = ChildWith({L"tree", L"2", L"60000"});
    options.output = runheld::Stream::Capture();
    options.waitFor = c.waitFor;
    options.onTimeout = c.onTimeout;
    bool called = false;
    runheld::RunningProgram program =
        runheld::Start(options, [&](const RunResult&) { called = true; });
    ASSERT_TRUE(program.Started());
    EXPECT_FALSE(program.Wait(300ms));
    EXPECT_TRUE(program.End());
    EXPECT_TRUE(program.Ended());
    const RunResult& result = program.Result();
    EXPECT_EQ(result.outcome, Outcome::kCancelled);
    EXPECT_EQ(result.exitCode, 1u);
    EXPECT_EQ(program.ExitCode(), 1u);
    EXPECT_FALSE(IsRunning(program.ProcessId()));
    const std::vector<DWORD> children = IdsIn(result.output);
    EXPECT_EQ(children.size(), 2u) << result.output;
    for (const DWORD id : children) EXPECT_EQ(IsRunning(id), c.childrenLeft) << id;
    EndAll(children);
    // An end asked for is an end too: the callback comes.
    EXPECT_TRUE(LoopUntil([&] { return called; }));
  }
}

TEST(StartTest, ATimeoutThatEndsTheTreeIsTheCallbacksOutcome) {
  runheld::RunOptions options = ChildWith({L"tree", L"3", L"60000"});
  options.output = runheld::Stream::Capture();
  options.timeout = 1000ms;
  options.onTimeout = runheld::OnTimeout::kEndTree;
  std::optional<RunResult> seen;
  runheld::RunningProgram program =
      runheld::Start(options, [&](const RunResult& result) { seen = result; });
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(LoopUntil([&] { return seen.has_value(); }, 20000));
  EXPECT_EQ(seen->outcome, Outcome::kTimedOut);
  EXPECT_EQ(seen->exitCode, 1u);
  const std::vector<DWORD> children = IdsIn(seen->output);
  ASSERT_EQ(children.size(), 3u) << seen->output;
  for (const DWORD id : children) EXPECT_FALSE(IsRunning(id)) << id;
  EXPECT_FALSE(IsRunning(seen->processId));
}

// A console program's way: no callback, no loop, a wait on the owner; the streams are
// served meanwhile, and a start that fails says so at once.
TEST(StartTest, WithoutALoopTheOwnerIsWaitedOn) {
  runheld::RunOptions options = ChildWith({L"echo"});
  const std::string input(200000, 'x');
  options.input = runheld::Stream::FromMemory(input);
  options.output = runheld::Stream::Capture();
  runheld::RunningProgram program = runheld::Start(options);
  ASSERT_TRUE(program.Started());
  ASSERT_TRUE(program.Wait(20s));
  EXPECT_TRUE(program.Result().Succeeded()) << program.Result().message;
  EXPECT_EQ(program.Result().output, input);

  runheld::RunningProgram missing = runheld::Start({.program = L"no_such_program_here.exe"});
  EXPECT_FALSE(missing.Started());
  EXPECT_TRUE(missing.Ended());
  EXPECT_EQ(missing.Result().outcome, Outcome::kNotStarted);
  EXPECT_EQ(missing.Result().problem, runheld::Problem::kProgram);
  EXPECT_EQ(missing.Handle(), nullptr);
}

TEST(StartTest, AnOwnerMovesWithItsProgramAndItsCallback) {
  TaggedChild child(L"moved");
  int calls = 0;
  runheld::RunningProgram first =
      runheld::Start(child.Options(), [&](const RunResult&) { ++calls; });
  const DWORD id = first.ProcessId();
  runheld::RunningProgram second = std::move(first);
  EXPECT_FALSE(first.Started());  // NOLINT(bugprone-use-after-move): moved from, owns nothing
  EXPECT_EQ(second.ProcessId(), id);
  child.Quit();
  ASSERT_TRUE(LoopUntil([&] { return calls == 1; }));
  EXPECT_EQ(second.Result().exitCode, 1u);
}

}  // namespace
