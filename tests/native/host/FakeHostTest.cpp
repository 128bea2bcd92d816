// The fake's own subtle parts: the virtual clock within waits, timers in pumps, and the
// counting of injected faults.
#include <gtest/gtest.h>

#include <new>
#include <vector>

#include "host/fake/FakeHost.h"
#include "tests/native/RuntimeErrorNumber.h"

namespace {

using host::fake::FakeHost;
namespace win = host::win;

TEST(FakeHostTest, WaitEndsWhenTheProcessEndsAndAdvancesTheClockOnlyThatFar) {
  FakeHost fake;
  fake.QueueLaunch({0, std::nullopt, 0, 1200});
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);
  ASSERT_NE(handle, 0u);

  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitTimeout);
  EXPECT_EQ(fake.NowMs(), 500u);
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitTimeout);
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitObject0);
  EXPECT_EQ(fake.NowMs(), 1200u);
  EXPECT_FALSE(fake.IsProcessRunning(pid));
  // An ended process stays signalled, and the clock no longer moves for it.
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitObject0);
  EXPECT_EQ(fake.NowMs(), 1200u);
  EXPECT_EQ(fake.CloseHandle(handle), 1);
  EXPECT_EQ(fake.OpenHandleCount(), 0);
}

TEST(FakeHostTest, ScriptedWaitsComeFirstAndStillTakeTheirTimeout) {
  FakeHost fake;
  fake.QueueLaunch({0, std::nullopt, 0, 100});
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);

  fake.QueueWaitResults({{win::kWaitFailed, 6}});
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitFailed);
  EXPECT_EQ(fake.LastSystemError(), 6);
  EXPECT_EQ(fake.NowMs(), 500u);
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitObject0);
  EXPECT_EQ(fake.LastSystemError(), 0);
  EXPECT_EQ(fake.NowMs(), 500u);  // ended at 100, already past
  fake.CloseHandle(handle);
}

TEST(FakeHostTest, UnknownHandlesFailWithInvalidHandle) {
  FakeHost fake;
  EXPECT_EQ(fake.WaitForSingleObject(0x1234, 500), win::kWaitFailed);
  EXPECT_EQ(fake.LastSystemError(), 6);
  EXPECT_EQ(fake.CloseHandle(0x1234), 0);
  EXPECT_EQ(fake.LastSystemError(), 6);
  EXPECT_EQ(fake.OpenProcess(win::kSynchronize, false, 77), 0u);
  EXPECT_EQ(fake.LastSystemError(), 87);
  EXPECT_EQ(fake.HandlesOpened(), 0);
  EXPECT_EQ(fake.HandlesClosed(), 0);
}

// As the real backend: a line the system could not take whole never starts, and the
// scripted launch stays queued for the next one.
TEST(FakeHostTest, RefusesACommandLineLongerThanTheSystemTakes) {
  FakeHost fake;
  fake.QueueLaunch({0, std::nullopt, 0, 100});
  const host::Text tooLong(win::kMaxCommandLineLength + 1, u'x');
  EXPECT_EQ(RuntimeErrorNumberOf([&] { fake.LaunchProgram(tooLong); }),
            host::run_error::kInvalidProcedureCall);
  EXPECT_EQ(fake.LastSystemError(), 206);

  const host::Text longest(win::kMaxCommandLineLength, u'x');
  const std::int64_t pid = fake.LaunchProgram(longest);
  EXPECT_NE(pid, 0);
  EXPECT_EQ(fake.LastSystemError(), 0);
  const host::ProcessHandle handle =
      fake.OpenProcess(win::kSynchronize, false, static_cast<std::uint32_t>(pid));
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitObject0);
  EXPECT_EQ(fake.NowMs(), 100u) << "the refused line took the scripted launch";
  fake.CloseHandle(handle);
  ASSERT_EQ(fake.Launches().size(), 2u);
  EXPECT_EQ(fake.Launches()[1].commandLine, longest);
}

struct Tick {
  void* window;
  std::uint32_t message;
  std::uintptr_t id;
  std::uint32_t time;
};
std::vector<Tick> ticks;
void HOST_CALLBACK RecordTick(void* window, std::uint32_t message, std::uintptr_t id,
                              std::uint32_t time) {
  ticks.push_back({window, message, id, time});
}

TEST(FakeHostTest, DueTimersFireOncePerPumpHoweverLateThePump) {
  ticks.clear();
  FakeHost fake;
  fake.QueueLaunch({});
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);
  const host::TimerId id = fake.SetTimer(0, 0, 1000, RecordTick);
  ASSERT_NE(id, 0u);

  fake.WaitForSingleObject(handle, 500);
  fake.PumpEvents();
  EXPECT_TRUE(ticks.empty());

  fake.WaitForSingleObject(handle, 2600);  // now 3100: three periods have passed
  fake.PumpEvents();
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].window, nullptr);
  EXPECT_EQ(ticks[0].message, 0x113u);
  EXPECT_EQ(ticks[0].id, id);
  EXPECT_EQ(ticks[0].time, 3100u);
  fake.PumpEvents();
  EXPECT_EQ(ticks.size(), 1u);  // next one is due at 4000

  fake.WaitForSingleObject(handle, 900);
  fake.PumpEvents();
  EXPECT_EQ(ticks.size(), 2u);

  EXPECT_EQ(fake.KillTimer(0, id), 1);
  fake.WaitForSingleObject(handle, 5000);
  fake.PumpEvents();
  EXPECT_EQ(ticks.size(), 2u);
  EXPECT_EQ(fake.KillTimer(0, id), 0);
  EXPECT_EQ(fake.LastSystemError(), 87);
  EXPECT_EQ(fake.TimersStarted(), 1);
  EXPECT_EQ(fake.TimersStopped(), 1);
  fake.CloseHandle(handle);
}

TEST(FakeHostTest, FormatMessageFailsForUnknownIdsAndTextsThatDoNotFit) {
  FakeHost fake;
  fake.SetSystemMessage(2, "File not found.\r\n");  // 17 characters
  std::string buffer(18, ' ');
  EXPECT_EQ(fake.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 18, nullptr), 17u);
  EXPECT_EQ(buffer.substr(0, 17), "File not found.\r\n");
  EXPECT_EQ(fake.LastSystemError(), 0);
  EXPECT_EQ(fake.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 17, nullptr), 0u);
  EXPECT_EQ(fake.LastSystemError(), 122);
  EXPECT_EQ(fake.FormatMessageA(0x1200, nullptr, 3, 0, buffer, 18, nullptr), 0u);
  EXPECT_EQ(fake.LastSystemError(), 317);
}

}  // namespace

namespace {

using host::fake::Call;
using host::fake::Fault;

// The fault table relies on this counting: the nth call of a kind from the moment of the
// injection, once, the first injection for a call winning, and every call logged.
TEST(FakeHostTest, InjectedFaultsHitTheNthCallOfTheirKindOnce) {
  FakeHost fake;
  fake.QueueLaunch({0, std::nullopt, 0, 100000});
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);
  fake.WaitForSingleObject(handle, 500);

  fake.InjectFault(Call::kWaitForSingleObject, 2, Fault{Fault::Way::kOddResult, 0x80, 5, 0});
  fake.InjectFault(Call::kWaitForSingleObject, 2, Fault{Fault::Way::kFailure, 0, 6, 0});
  fake.InjectFault(Call::kLaunchProgram, 1, Fault{Fault::Way::kRuntimeError, 0, 2, 53});
  fake.InjectFault(Call::kPumpEvents, 1, Fault{Fault::Way::kOutOfMemory, 0, 0, 0});

  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitTimeout);
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitAbandoned);
  EXPECT_EQ(fake.LastSystemError(), 5);
  EXPECT_EQ(fake.NowMs(), 1500u) << "a faulted wait still takes its time";
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitTimeout);
  try {
    fake.LaunchProgram(u"other.exe");
    ADD_FAILURE() << "the launch should raise";
  } catch (const host::RuntimeError& error) {
    EXPECT_EQ(error.Number(), 53);
    EXPECT_EQ(error.Description(), u"File not found");
    EXPECT_EQ(fake.LastSystemError(), 2);
  }
  EXPECT_THROW(fake.PumpEvents(), std::bad_alloc);
  fake.PumpEvents();

  ASSERT_EQ(fake.FaultsFired().size(), 3u);
  EXPECT_EQ(fake.CallCount(Call::kWaitForSingleObject), 4);
  EXPECT_EQ(fake.CallLog().front(), Call::kLaunchProgram);
  EXPECT_EQ(fake.CallLog().back(), Call::kPumpEvents);
  EXPECT_EQ(fake.CloseHandle(handle), 1);
}

}  // namespace
