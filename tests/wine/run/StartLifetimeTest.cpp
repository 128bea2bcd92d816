// The lifetimes around runheld::Start: an owner that goes while its program runs, a
// callback that destroys its own owner or starts another program, a starting thread
// that ends first, a hundred programs at once. Each leaves no handle or thread behind.
#include <gtest/gtest.h>

#include <optional>
#include <thread>
#include <vector>

#include "run/Start.h"
#include "tests/win32support/ProcessProbe.h"
#include "tests/wine/run/RunChild.h"
#include "tests/wine/run/StartLoop.h"

namespace {

using namespace std::chrono_literals;
using runheld::RunResult;
using wine_test::ChildWith;
using wine_test::IsRunning;
using wine_test::LoopFor;
using wine_test::LoopUntil;
using wine_test::TaggedChild;

// What this process holds, to compare before and after.
struct Held {
  std::optional<std::uint32_t> handles = probe::OwnHandleCount();
  std::uint32_t threads = probe::OwnThreadCount();
  std::uint32_t windows = probe::OwnWindowCount();
};

void ExpectSame(const Held& before, const Held& after) {
  EXPECT_EQ(after.handles, before.handles);
  EXPECT_EQ(after.threads, before.threads);
  EXPECT_EQ(after.windows, before.windows);
}

// Whatever the system sets up at a thread's first start and window, paid before counting.
void WarmUp() {
  runheld::RunningProgram program = runheld::Start(ChildWith({L"0"}), [](const RunResult&) {});
  program.Wait();
  LoopFor(50);
}

TEST(StartLifetimeTest, AnOwnerGoneLeavesItsProgramRunningAndNoCallbackComes) {
  TaggedChild child(L"left");
  WarmUp();
  const Held before;
  int calls = 0;
  DWORD id = 0;
  {
    runheld::RunningProgram program =
        runheld::Start(child.Options(), [&](const RunResult&) { ++calls; });
    ASSERT_TRUE(program.Started());
    ASSERT_TRUE(child.WaitAlive());
    id = program.ProcessId();
  }
  EXPECT_TRUE(IsRunning(id));
  child.Quit();
  LoopFor(500);
  EXPECT_EQ(calls, 0);
  EXPECT_FALSE(IsRunning(id));
  ExpectSame(before, Held());
}

TEST(StartLifetimeTest, ACallbackMayDestroyItsOwnerAndStartAnother) {
  WarmUp();
  const Held before;
  std::optional<runheld::RunningProgram> first;
  std::optional<runheld::RunningProgram> second;
  std::optional<RunResult> firstSeen;
  std::optional<RunResult> secondSeen;
  first = runheld::Start(ChildWith({L"exit", L"3", L"100"}), [&](const RunResult& result) {
    first.reset();
    // The result is the callback's own: still there with its owner gone.
    firstSeen = result;
    second = runheld::Start(ChildWith({L"exit", L"4", L"100"}), [&](const RunResult& next) {
      secondSeen = next;
      second.reset();
    });
  });
  ASSERT_TRUE(LoopUntil([&] { return secondSeen.has_value(); }));
  EXPECT_EQ(firstSeen->exitCode, 3u);
  EXPECT_EQ(secondSeen->exitCode, 4u);
  EXPECT_FALSE(first.has_value());
  EXPECT_FALSE(second.has_value());
  ExpectSame(before, Held());
}

// The window the callbacks come through is the starting thread's: it goes with the
// thread, and the owner, kept elsewhere, still waits, ends and closes.
TEST(StartLifetimeTest, AStartingThreadThatEndsFirstLeavesAnOwnerThatStillWorks) {
  TaggedChild waited(L"thread_waited");
  TaggedChild ended(L"thread_ended");
  WarmUp();
  const Held before;
  int calls = 0;
  std::optional<runheld::RunningProgram> programs[2];
  std::thread starter([&] {
    programs[0] = runheld::Start(waited.Options(), [&](const RunResult&) { ++calls; });
    programs[1] = runheld::Start(ended.Options(), [&](const RunResult&) { ++calls; });
  });
  starter.join();
  ASSERT_TRUE(programs[0]->Started());
  ASSERT_TRUE(programs[1]->Started());
  waited.Quit();
  ASSERT_TRUE(programs[0]->Wait(10s));
  EXPECT_EQ(programs[0]->Result().exitCode, 1u);
  EXPECT_TRUE(programs[1]->End());
  EXPECT_EQ(programs[1]->Result().exitCode, 1u);
  programs[0].reset();
  programs[1].reset();
  LoopFor(200);
  EXPECT_EQ(calls, 0);
  ExpectSame(before, Held());
}

TEST(StartLifetimeTest, AHundredProgramsAtOnceEachCallOnce) {
  WarmUp();
  const Held before;
  constexpr int kPrograms = 100;
  std::vector<int> calls(kPrograms, 0);
  std::vector<std::uint32_t> codes(kPrograms, 0);
  int ended = 0;
  {
    std::vector<runheld::RunningProgram> programs;
    for (int i = 0; i < kPrograms; ++i) {
      programs.push_back(runheld::Start(ChildWith({L"exit", std::to_wstring(i), L"1000"}),
                                        [&, i](const RunResult& result) {
                                          ++calls[i];
                                          ++ended;
                                          codes[i] = result.exitCode.value_or(999);
                                        }));
      ASSERT_TRUE(programs.back().Started()) << i << ' ' << programs.back().Result().message;
    }
    ASSERT_TRUE(LoopUntil([&] { return ended == kPrograms; }, 60000)) << ended;
    LoopFor(100);
  }
  for (int i = 0; i < kPrograms; ++i) {
    EXPECT_EQ(calls[i], 1) << i;
    EXPECT_EQ(codes[i], static_cast<std::uint32_t>(i)) << i;
  }
  ExpectSame(before, Held());
}

}  // namespace
