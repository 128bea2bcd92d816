// The rules of runheld::Start's owner, on the run's own thread: what an end asked for
// takes (the program, or the tree it was started in), what the owner's going leaves,
// the deadline, and a command given before the thread could be told.
#include <gtest/gtest.h>

#include <chrono>

#include "run/Drive.h"
#include "run/fake/FakeSystem.h"

namespace {

using namespace std::chrono_literals;
using runheld::OnTimeout;
using runheld::Outcome;
using runheld::Problem;
using runheld::RunOptions;
using runheld::RunResult;
using runheld::WaitFor;
using runheld::detail::Command;
using runheld::fake::FakeSystem;
using runheld::fake::ScriptedProgram;

constexpr std::uint64_t kNever = ~0ull;

struct Row {
  const char* what;
  std::uint64_t programEnds;
  std::uint64_t treeEnds;  // kNever: with the program
  WaitFor waitFor;
  std::optional<std::chrono::milliseconds> timeout;
  OnTimeout onTimeout;
  Command command;  // given at 100 ms, as a message to the thread
  // What comes of it.
  Outcome outcome;
  std::optional<std::uint32_t> exitCode;
  std::vector<bool> ends;  // true for a tree
  std::uint64_t finishedAt;
  bool leftRunning;
};

TEST(DriveTest, WhatTheOwnerAsksAndWhatComesOfIt) {
  // clang-format off
  const Row rows[] = {
    {"it ends by itself first",            50, kNever,    WaitFor::kProgram, {},     OnTimeout::kStopWaiting, Command::kEnd,   Outcome::kExited,    7, {},      50,   false},
    {"an end: the program alone",          kNever, kNever, WaitFor::kProgram, {},     OnTimeout::kEndProgram,  Command::kEnd,   Outcome::kCancelled, 1, {false}, 100,  false},
    {"an end: the tree waited for",        kNever, kNever, WaitFor::kTree,    {},     OnTimeout::kStopWaiting, Command::kEnd,   Outcome::kCancelled, 1, {true},  100,  false},
    {"an end: the tree of a timeout",      kNever, kNever, WaitFor::kProgram, 5000ms, OnTimeout::kEndTree,     Command::kEnd,   Outcome::kCancelled, 1, {true},  100,  false},
    {"an end of a tree left by the program", 50, 5000,    WaitFor::kTree,    {},     OnTimeout::kStopWaiting, Command::kEnd,   Outcome::kCancelled, 7, {true},  100,  false},
    {"the owner goes: it runs on",         kNever, kNever, WaitFor::kTree,    1000ms, OnTimeout::kEndTree,     Command::kLeave, Outcome::kCancelled, {}, {},    100,  true},
    {"the timeout ends the tree",          kNever, kNever, WaitFor::kProgram, 60ms,   OnTimeout::kEndTree,     Command::kEnd,   Outcome::kTimedOut,  1, {true},  60,   false},
    {"the timeout only stops the watch",   kNever, kNever, WaitFor::kProgram, 60ms,   OnTimeout::kStopWaiting, Command::kEnd,   Outcome::kTimedOut,  {}, {},    60,   true},
    {"no command: to its own end",         3000, kNever,  WaitFor::kProgram, {},     OnTimeout::kStopWaiting, Command::kNone,  Outcome::kExited,    7, {},      3000, false},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    FakeSystem system;
    ScriptedProgram program{.processId = 77, .exitCode = 7};
    if (row.programEnds != kNever) program.endsAfter = row.programEnds;
    if (row.treeEnds != kNever) program.treeEndsAfter = row.treeEnds;
    system.programs.push_back(program);
    Command command = Command::kNone;
    system.messagesAt = {100};
    system.onPump = [&] { command = row.command; };
    RunOptions options{.program = L"tool.exe"};
    options.waitFor = row.waitFor;
    options.timeout = row.timeout;
    options.onTimeout = row.onTimeout;
    {
      runheld::detail::Running run(system, options);
      runheld::detail::Drive(system, run, options.onTimeout, [&] { return command; });
      ASSERT_TRUE(run.Finished());
      const RunResult& result = run.Result();
      EXPECT_EQ(result.outcome, row.outcome);
      EXPECT_EQ(result.exitCode, row.exitCode);
      EXPECT_EQ(result.problem, Problem::kNone);
      EXPECT_EQ(result.processId, 77u);
      EXPECT_EQ(system.ends, row.ends);
      EXPECT_EQ(system.now, row.finishedAt);
      // Every wait also wakes for the thread's messages, the owner's commands.
      for (const auto& wait : system.waits) EXPECT_TRUE(wait.wakeOnMessages);
    }
    EXPECT_EQ(system.leftRunning, row.leftRunning ? 1 : 0);
    EXPECT_EQ(system.livePrograms, 0);
  }
}

// The owner may ask before the thread has a queue to be told through.
TEST(DriveTest, ACommandGivenBeforeTheFirstWaitIsObeyedWithoutOne) {
  for (const Command command : {Command::kEnd, Command::kLeave}) {
    SCOPED_TRACE(static_cast<int>(command));
    FakeSystem system;
    system.programs.push_back({});
    RunOptions options{.program = L"tool.exe"};
    runheld::detail::Running run(system, options);
    runheld::detail::Drive(system, run, options.onTimeout, [&] { return command; });
    EXPECT_EQ(run.Result().outcome, Outcome::kCancelled);
    EXPECT_TRUE(system.waits.empty());
    EXPECT_EQ(system.ends.size(), command == Command::kEnd ? 1u : 0u);
  }
}

TEST(DriveTest, AnEndTheSystemRefusesIsNamed) {
  FakeSystem system;
  system.programs.push_back({.endFails = 5});
  RunOptions options{.program = L"tool.exe"};
  runheld::detail::Running run(system, options);
  runheld::detail::Drive(system, run, options.onTimeout, [] { return Command::kEnd; });
  EXPECT_EQ(run.Result().outcome, Outcome::kCancelled);
  EXPECT_EQ(run.Result().problem, Problem::kEnd);
  EXPECT_EQ(run.Result().systemError, 5u);
  EXPECT_FALSE(run.Result().exitCode);
}

// A start that fails leaves nothing to drive.
TEST(DriveTest, ARefusedStartIsFinishedAtOnce) {
  FakeSystem system;
  system.programs.push_back({.refused = runheld::detail::StartFailure{Problem::kProgram, 2}});
  RunOptions options{.program = L"tool.exe"};
  runheld::detail::Running run(system, options);
  EXPECT_TRUE(run.Finished());
  runheld::detail::Drive(system, run, options.onTimeout, [] { return Command::kEnd; });
  EXPECT_EQ(run.Result().outcome, Outcome::kNotStarted);
  EXPECT_EQ(run.Result().systemError, 2u);
  EXPECT_TRUE(system.waits.empty());
  EXPECT_TRUE(system.ends.empty());
}

}  // namespace
