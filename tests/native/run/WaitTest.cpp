// The wait and what ends it: the program, its tree, the timeout and what it does, a
// cancel, a failed wait or end; the waits that pump and those that block; the result of
// each.
#include <gtest/gtest.h>

#include <chrono>

#include "run/fake/FakeSystem.h"

namespace {

using namespace std::chrono_literals;
using runheld::Cancellation;
using runheld::OnTimeout;
using runheld::Outcome;
using runheld::Problem;
using runheld::RunOptions;
using runheld::RunResult;
using runheld::Stream;
using runheld::WaitFor;
using runheld::Waiting;
using runheld::fake::FakeSystem;
using runheld::fake::ScriptedProgram;

constexpr std::uint64_t kNever = ~0ull;

RunOptions Tool() {
  RunOptions options;
  options.program = L"tool.exe";
  options.waiting = Waiting::kBlock;
  return options;
}

struct Row {
  const char* what;
  std::uint64_t programEnds;
  std::uint64_t treeEnds;  // kNever with a program that never ends, else >= programEnds
  WaitFor waitFor;
  std::optional<std::chrono::milliseconds> timeout;
  OnTimeout onTimeout;
  // What comes of it.
  Outcome outcome;
  std::optional<std::uint32_t> exitCode;
  std::vector<bool> ends;  // the ends asked for, true for a tree
  std::uint64_t returnsAt;
  bool inJob;
};

TEST(WaitTest, WhatEndsTheWaitAndWhatComesOfIt) {
  // clang-format off
  const Row rows[] = {
    {"the program ends",                        300, 300,   WaitFor::kProgram, {},     OnTimeout::kStopWaiting, Outcome::kExited,   7,  {},      300,  false},
    {"it ends before the timeout",              300, 300,   WaitFor::kProgram, 1000ms, OnTimeout::kEndProgram,  Outcome::kExited,   7,  {},      300,  false},
    {"it ends right at the timeout",            1000, 1000, WaitFor::kProgram, 1000ms, OnTimeout::kEndTree,     Outcome::kExited,   7,  {},      1000, true},
    {"timeout: stop waiting, it runs on",       kNever, kNever, WaitFor::kProgram, 1000ms, OnTimeout::kStopWaiting, Outcome::kTimedOut, {}, {},  1000, false},
    {"timeout: the program ended",              kNever, kNever, WaitFor::kProgram, 1000ms, OnTimeout::kEndProgram,  Outcome::kTimedOut, 1, {false}, 1000, false},
    {"timeout: the tree ended",                 kNever, kNever, WaitFor::kProgram, 1000ms, OnTimeout::kEndTree,     Outcome::kTimedOut, 1, {true},  1000, true},
    {"a zero timeout",                          kNever, kNever, WaitFor::kProgram, 0ms,    OnTimeout::kEndProgram,  Outcome::kTimedOut, 1, {false}, 0,    false},
    {"a timeout below zero is zero",            kNever, kNever, WaitFor::kProgram, -5ms,   OnTimeout::kStopWaiting, Outcome::kTimedOut, {}, {},     0,    false},
    {"the program alone, its tree runs on",     300, 5000,  WaitFor::kProgram, {},     OnTimeout::kStopWaiting, Outcome::kExited,   7,  {},      300,  false},
    {"the tree",                                300, 2000,  WaitFor::kTree,    {},     OnTimeout::kStopWaiting, Outcome::kExited,   7,  {},      2000, true},
    {"the tree past the timeout: its own code", 300, 5000,  WaitFor::kTree,    1000ms, OnTimeout::kEndTree,     Outcome::kTimedOut, 7,  {true},  1000, true},
    {"the tree past the timeout, left",         300, 5000,  WaitFor::kTree,    1000ms, OnTimeout::kStopWaiting, Outcome::kTimedOut, 7,  {},      1000, true},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeSystem system;
    ScriptedProgram program{.processId = 4242, .exitCode = 7};
    if (row.programEnds != kNever) program.endsAfter = row.programEnds;
    if (row.treeEnds != kNever) program.treeEndsAfter = row.treeEnds;
    system.programs.push_back(program);
    RunOptions options = Tool();
    options.waitFor = row.waitFor;
    options.timeout = row.timeout;
    options.onTimeout = row.onTimeout;
    const RunResult result = runheld::detail::RunOn(system, options);
    EXPECT_EQ(result.outcome, row.outcome);
    EXPECT_EQ(result.exitCode, row.exitCode);
    EXPECT_EQ(system.ends, row.ends);
    EXPECT_EQ(system.now, row.returnsAt);
    EXPECT_EQ(result.processId, 4242u);
    EXPECT_EQ(result.problem, Problem::kNone);
    EXPECT_TRUE(result.message.empty());
    ASSERT_EQ(system.starts.size(), 1u);
    EXPECT_EQ(system.starts[0].inJob, row.inJob);
    EXPECT_EQ(system.starts[0].waitForTree, row.waitFor == WaitFor::kTree);
    EXPECT_EQ(system.livePrograms, 0);
  }
}

TEST(WaitTest, ACancelEndsTheWaitAndDoesWhatATimeoutDoes) {
  for (const OnTimeout onTimeout :
       {OnTimeout::kStopWaiting, OnTimeout::kEndProgram, OnTimeout::kEndTree}) {
    SCOPED_TRACE(static_cast<int>(onTimeout));
    FakeSystem system;
    system.programs.push_back({});  // never ends
    Cancellation cancellation;
    // A handler of the caller's window cancels from the pump, after a message at 120 ms.
    system.messagesAt = {120};
    system.onPump = [&] { cancellation.Cancel(); };
    RunOptions options = Tool();
    options.waiting = Waiting::kAnswerWindows;
    options.cancellation = &cancellation;
    options.onTimeout = onTimeout;
    const RunResult result = runheld::detail::RunOn(system, options);
    EXPECT_EQ(result.outcome, Outcome::kCancelled);
    EXPECT_EQ(system.now, 120u);
    EXPECT_EQ(system.ends.size(), onTimeout == OnTimeout::kStopWaiting ? 0u : 1u);
    EXPECT_EQ(result.exitCode.has_value(), onTimeout != OnTimeout::kStopWaiting);
  }
}

TEST(WaitTest, ACancelFromAnotherThreadIsSeenWithinAStep) {
  FakeSystem system;
  system.programs.push_back({});
  Cancellation cancellation;
  cancellation.Cancel();
  RunOptions options = Tool();
  options.cancellation = &cancellation;
  options.timeout = 10s;
  EXPECT_EQ(runheld::detail::RunOn(system, options).outcome, Outcome::kCancelled);
  ASSERT_EQ(system.waits.size(), 1u);
  EXPECT_EQ(system.waits[0].milliseconds, 50u);
}

TEST(WaitTest, AWaitWithoutCancellationLastsToTheDeadline) {
  FakeSystem system;
  system.programs.push_back({});
  RunOptions options = Tool();
  options.timeout = 1234ms;
  runheld::detail::RunOn(system, options);
  ASSERT_EQ(system.waits.size(), 1u);
  EXPECT_EQ(system.waits[0].milliseconds, 1234u);
}

TEST(WaitTest, AnsweringWindowsPumpsEachMessageAndThenWaitsOnlyForNews) {
  FakeSystem system;
  system.programs.push_back({.endsAfter = 500, .exitCode = 3});
  system.messagesAt = {100, 100, 250};
  RunOptions options = Tool();
  options.waiting = Waiting::kAnswerWindows;
  const RunResult result = runheld::detail::RunOn(system, options);
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(result.exitCode, 3u);
  EXPECT_EQ(system.pumps, 2);  // the two at 100 in one pump
  ASSERT_EQ(system.waits.size(), 3u);
  for (const auto& wait : system.waits) EXPECT_TRUE(wait.wakeOnMessages);
  EXPECT_FALSE(system.waits[0].newOnly);  // the caller may have seen messages it left
  EXPECT_TRUE(system.waits[1].newOnly);
  EXPECT_TRUE(system.waits[2].newOnly);
}

TEST(WaitTest, ABlockingWaitNeverPumps) {
  FakeSystem system;
  system.programs.push_back({.endsAfter = 500});
  system.messagesAt = {100, 250};
  const RunResult result = runheld::detail::RunOn(system, Tool());
  EXPECT_EQ(result.outcome, Outcome::kExited);
  EXPECT_EQ(system.pumps, 0);
  ASSERT_EQ(system.waits.size(), 1u);
  EXPECT_FALSE(system.waits[0].wakeOnMessages);
}

TEST(WaitTest, FailuresAfterTheStartAreNamedWithTheSystemsCode) {
  {
    SCOPED_TRACE("the wait fails: the program is left as it is");
    FakeSystem system;
    system.programs.push_back({.waitFails = 6});
    RunOptions options = Tool();
    options.onTimeout = OnTimeout::kEndTree;
    const RunResult result = runheld::detail::RunOn(system, options);
    EXPECT_EQ(result.outcome, Outcome::kCancelled);
    EXPECT_EQ(result.problem, Problem::kWait);
    EXPECT_EQ(result.systemError, 6u);
    EXPECT_EQ(result.message, L"The wait: text 6 (error 6)");
    EXPECT_TRUE(system.ends.empty());
    EXPECT_EQ(system.livePrograms, 0);
  }
  {
    SCOPED_TRACE("the end fails");
    FakeSystem system;
    system.programs.push_back({.endFails = 5});
    RunOptions options = Tool();
    options.timeout = 100ms;
    options.onTimeout = OnTimeout::kEndProgram;
    const RunResult result = runheld::detail::RunOn(system, options);
    EXPECT_EQ(result.outcome, Outcome::kTimedOut);
    EXPECT_EQ(result.problem, Problem::kEnd);
    EXPECT_EQ(result.systemError, 5u);
    EXPECT_FALSE(result.exitCode);
  }
}

TEST(WaitTest, OnlyCapturedStreamsComeBack) {
  const struct {
    Stream output, error;
    std::string expectedOutput, expectedError;
  } cases[] = {
      {Stream::Capture(), Stream::Capture(), "out", "err"},
      {Stream::Capture(), Stream::Null(), "out", ""},
      {Stream::ToFile(L"C:\\out.txt"), Stream::Capture(), "", "err"},
      {Stream::Inherit(), Stream::Inherit(), "", ""},
  };
  for (const auto& c : cases) {
    FakeSystem system;
    system.programs.push_back({.endsAfter = 10, .output = "out", .error = "err"});
    RunOptions options = Tool();
    options.output = c.output;
    options.error = c.error;
    const RunResult result = runheld::detail::RunOn(system, options);
    EXPECT_EQ(result.output, c.expectedOutput);
    EXPECT_EQ(result.error, c.expectedError);
    ASSERT_EQ(system.starts.size(), 1u);
    EXPECT_EQ(system.starts[0].output->kind, c.output.kind);
  }
}

TEST(WaitTest, OptionsNamedByDesignatedInitializers) {
  FakeSystem system;
  system.programs.push_back({.endsAfter = 10, .exitCode = 0});
  const RunResult result =
      runheld::detail::RunOn(system, {.program = L"tool.exe",
                                      .arguments = {L"--all"},
                                      .workingDirectory = L"C:\\work",
                                      .window = runheld::StartWindow::kHidden,
                                      .environment = {.changes = {{L"A", L"1"}}},
                                      .output = Stream::Capture(),
                                      .timeout = 5s,
                                      .onTimeout = OnTimeout::kEndTree,
                                      .waiting = Waiting::kBlock});
  EXPECT_EQ(result.outcome, Outcome::kNotStarted);  // C:\work is not a folder here
  system.folders = {L"C:\\work"};
  EXPECT_TRUE(runheld::detail::RunOn(system, {.program = L"tool.exe",
                                              .workingDirectory = L"C:\\work",
                                              .waiting = Waiting::kBlock})
                  .Succeeded());
  EXPECT_EQ(system.starts.back().workingDirectory, L"C:\\work");
}

}  // namespace
