// The fake's own subtle parts: the virtual clock within waits, timers in pumps, and the
// counting of injected and scripted faults.
#include <gtest/gtest.h>

#include <functional>
#include <new>
#include <string>
#include <vector>

#include "host/fake/FakeHost.h"
#include "tests/support/RuntimeErrorNumber.h"

namespace {

using host::fake::FakeHost;
namespace win = host::win;

// The child ends at 1200 on the virtual clock. Waits of 500 bring the clock to 500 and 1000, and
// the third ends after 200 of its 500, so it stops at 1200 and not at 1500.
TEST(FakeHostTest, WaitEndsWhenTheProcessEndsAndAdvancesTheClockOnlyThatFar) {
  FakeHost fake;
  fake.QueueLaunch(FakeHost::ProgramEndingAfter(1200));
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
  // The count drops back to zero once the one opened handle is closed, which is how a leaked
  // handle would show.
  EXPECT_EQ(fake.OpenHandleCount(), 0);
}

TEST(FakeHostTest, ScriptedWaitsComeFirstAndStillTakeTheirTimeout) {
  FakeHost fake;
  fake.QueueLaunch(FakeHost::ProgramEndingAfter(100));
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);

  // Each scripted answer pairs the wait's result with the last error that it leaves behind.
  fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject, {{win::kWaitFailed, 6}});
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitFailed);
  EXPECT_EQ(fake.LastSystemError(), 6);
  // The child ended at 100, yet the scripted wait moves the clock by its whole timeout, since it
  // does not look at the process.
  EXPECT_EQ(fake.NowMs(), 500u);
  EXPECT_EQ(fake.WaitForSingleObject(handle, 500), win::kWaitObject0);
  // A wait that succeeds resets the last error, so the 6 from the scripted failure does not
  // linger.
  EXPECT_EQ(fake.LastSystemError(), 0);
  EXPECT_EQ(fake.NowMs(), 500u);  // ended at 100, already past
  fake.CloseHandle(handle);
}

// As the system answers: STILL_ACTIVE while it runs, the program's own code once it has
// ended, nothing for a handle that is gone.
TEST(FakeHostTest, ExitCodeIsStillActiveWhileTheProgramRunsThenItsOwn) {
  FakeHost fake;
  FakeHost::Launch launch;
  launch.lifetimeMs = 800;
  launch.exitCode = 0xC0000005;
  fake.QueueLaunch(launch);
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);
  std::uint32_t code = 1;

  // The return value tells whether the query worked, not how the program fared; the program's code
  // comes back through the second argument.
  EXPECT_EQ(fake.GetExitCodeProcess(handle, code), 1);
  EXPECT_EQ(code, win::kStillActive);
  EXPECT_EQ(fake.WaitForSingleObject(handle, 1000), win::kWaitObject0);
  EXPECT_EQ(fake.GetExitCodeProcess(handle, code), 1);
  EXPECT_EQ(code, 0xC0000005u);
  EXPECT_EQ(fake.LastSystemError(), 0);

  fake.CloseHandle(handle);
  // Set to a value that neither earlier query gave, so that a write by the failing query would
  // show below.
  code = 1;
  EXPECT_EQ(fake.GetExitCodeProcess(handle, code), 0);
  EXPECT_EQ(fake.LastSystemError(), 6);
  EXPECT_EQ(code, 1u) << "a failed query leaves the caller's variable alone";
}

TEST(FakeHostTest, UnknownHandlesFailWithInvalidHandle) {
  FakeHost fake;
  EXPECT_EQ(fake.WaitForSingleObject(0x1234, 500), win::kWaitFailed);
  EXPECT_EQ(fake.LastSystemError(), 6);
  EXPECT_EQ(fake.CloseHandle(0x1234), 0);
  EXPECT_EQ(fake.LastSystemError(), 6);
  EXPECT_EQ(fake.OpenProcess(win::kSynchronize, false, 77), 0u);
  // An id that no process has gives 87, while a bad handle gives 6, so callers can tell the two
  // failures apart.
  EXPECT_EQ(fake.LastSystemError(), 87);
  // Failed opens and closes are not counted, so these two counts can be compared to find leaks.
  EXPECT_EQ(fake.HandlesOpened(), 0);
  EXPECT_EQ(fake.HandlesClosed(), 0);
}

// As the real backend: a line the system could not take whole never starts, and the
// scripted launch stays queued for the next one.
TEST(FakeHostTest, RefusesACommandLineLongerThanTheSystemTakes) {
  FakeHost fake;
  fake.QueueLaunch(FakeHost::ProgramEndingAfter(100));
  // One character over the limit, while the text further down is exactly at it, so the pair pins
  // the boundary from both sides.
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
  // The refused line is recorded as well, at index 0, which puts the accepted one at index 1.
  ASSERT_EQ(fake.Launches().size(), 2u);
  EXPECT_EQ(fake.Launches()[1].commandLine, longest);
}

// The members stand in the order of the callback's parameters, because RecordTick fills them by
// position.
struct Tick {
  void* window;
  std::uint32_t message;
  std::uintptr_t id;
  std::uint32_t time;
};
// A timer callback is a plain function with no place for captured state, so the ticks go to a
// variable outside the test. It outlives each test, so a test that uses it must clear it first.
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

  // The process serves here as something to wait on: each wait that times out moves the virtual
  // clock. Timers that fall due meanwhile do not fire until the next pump.
  fake.WaitForSingleObject(handle, 500);
  fake.PumpEvents();
  EXPECT_TRUE(ticks.empty());

  fake.WaitForSingleObject(handle, 2600);  // now 3100: three periods have passed
  fake.PumpEvents();
  ASSERT_EQ(ticks.size(), 1u);
  EXPECT_EQ(ticks[0].window, nullptr);
  EXPECT_EQ(ticks[0].message, 0x113u);
  EXPECT_EQ(ticks[0].id, id);
  // The tick carries the clock at the time of the pump, 3100, and not 1000, when the timer first
  // fell due.
  EXPECT_EQ(ticks[0].time, 3100u);
  fake.PumpEvents();
  EXPECT_EQ(ticks.size(), 1u);  // next one is due at 4000

  // From 3100 this reaches exactly 4000, so a timer fires when the clock equals its due time and
  // need not be past it. The late pump has not shifted the schedule to 4100.
  fake.WaitForSingleObject(handle, 900);
  fake.PumpEvents();
  EXPECT_EQ(ticks.size(), 2u);

  EXPECT_EQ(fake.KillTimer(0, id), 1);
  fake.WaitForSingleObject(handle, 5000);
  fake.PumpEvents();
  EXPECT_EQ(ticks.size(), 2u);
  // A second kill of the same timer fails and is not counted as a stop, so starts and stops stay
  // equal at one.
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
  // 17 characters and the closing zero fill the 18 places exactly. The returned length leaves the
  // zero out.
  EXPECT_EQ(fake.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 18, nullptr), 17u);
  EXPECT_EQ(buffer.substr(0, 17), "File not found.\r\n");
  EXPECT_EQ(fake.LastSystemError(), 0);
  // With 17 places the text would fit but its closing zero would not, so the call fails and gives
  // no shortened text.
  EXPECT_EQ(fake.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 17, nullptr), 0u);
  EXPECT_EQ(fake.LastSystemError(), 122);
  // No text was set for id 3, so this fails with a different last error than the buffer that is
  // too small.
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
  fake.QueueLaunch(FakeHost::ProgramEndingAfter(100000));
  const auto pid = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  const host::ProcessHandle handle = fake.OpenProcess(win::kSynchronize, false, pid);
  // Made before the injection, so it does not count towards it: the 2 below means the second wait
  // from there on, which is the third overall.
  fake.WaitForSingleObject(handle, 500);

  // The values are the way of failing, the result to give, the last error to leave and the runtime
  // error number to raise. A way that does not use a value gets 0 for it.
  fake.InjectFault(Call::kWaitForSingleObject, 2, Fault{Fault::Way::kOddResult, 0x80, 5, 0});
  // Aimed at the same wait as the fault above, so it loses and never fires. That is why four
  // injections give three fired faults.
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
    // The fault gave just the number 53, so the description is derived from that number.
    EXPECT_EQ(error.Description(), u"File not found");
    EXPECT_EQ(fake.LastSystemError(), 2);
  }
  EXPECT_THROW(fake.PumpEvents(), std::bad_alloc);
  // The fault is spent after one call, so this pump goes through, and it is also the last entry in
  // the call log.
  fake.PumpEvents();

  ASSERT_EQ(fake.FaultsFired().size(), 3u);
  // Unlike the injection's count, this one runs from the start of the host: one wait in the setup
  // and three after it.
  EXPECT_EQ(fake.CallCount(Call::kWaitForSingleObject), 4);
  EXPECT_EQ(fake.CallLog().front(), Call::kLaunchProgram);
  EXPECT_EQ(fake.CallLog().back(), Call::kPumpEvents);
  EXPECT_EQ(fake.CloseHandle(handle), 1);
}

// What the calls below need to succeed by themselves.
struct World {
  std::uint32_t processId;
  host::ProcessHandle handle;
  host::WindowHandle window;
};

// Has to run before any fault is injected or scripted, because its own launch and open are calls
// that a fault could take. No launch is queued, so the host's default one is used.
World MakeWorld(FakeHost& fake) {
  World world{};
  world.processId = static_cast<std::uint32_t>(fake.LaunchProgram(u"child.exe"));
  world.handle = fake.OpenProcess(win::kSynchronize, false, world.processId);
  world.window = fake.AddWindow();
  return world;
}

// One call of the kind, as a unit makes it; gives its answer.
std::int64_t MakeCall(FakeHost& fake, const World& world, Call call) {
  // The callers read the last error right after this returns, so no case may make a further call
  // that would overwrite the error of a failed one.
  switch (call) {
    case Call::kOpenProcess: {
      const host::ProcessHandle handle =
          fake.OpenProcess(win::kSynchronize, false, world.processId);
      // Closed at once so that repeated calls leave no handle open. Closing a zero handle would
      // put 6 over the last error that the test is about to read.
      if (handle != 0) fake.CloseHandle(handle);
      return static_cast<std::int64_t>(handle);
    }
    case Call::kWaitForSingleObject:
      return fake.WaitForSingleObject(world.handle, 500);
    case Call::kSetWindowText:
      return fake.SetWindowTextA(world.window, u"text");
    case Call::kSetTimer:
      return static_cast<std::int64_t>(fake.SetTimer(0, 0, 1000, nullptr));
    case Call::kKillTimer: {
      // A kill needs a live timer to succeed, so each call starts its own. The start comes first,
      // which leaves the kill's last error standing.
      const host::TimerId id = fake.SetTimer(0, 0, 1000, nullptr);
      return fake.KillTimer(0, id);
    }
    // A kind without a case fails the test here, so a new row in a table of calls needs a case
    // above.
    default:
      ADD_FAILURE() << "no call made for " << host::fake::CallName(call);
      return -1;
  }
}

// The common faults' verbs script the next call of their kind that no injected fault
// takes, and their faults are listed with the rest: the invariant checks read that list,
// and the fault table injects into runs that a verb already scripts.
TEST(FakeHostTest, CommonFaultsFailTheNextCallThatNoInjectedFaultTakes) {
  struct Case {
    const char* name;
    Call call;
    std::function<void(FakeHost&, std::int32_t lastError)> scriptFailure;
    // True where scripting twice replaces the first failure. The scripted waits are queued
    // instead, so a second one would be served to a later call and upset the sequence checked
    // below.
    bool keepsTheLaterOfTwo;
    std::int64_t scriptedAnswer;
  };
  const auto queueAbandonedWait = [](FakeHost& fake, std::int32_t lastError) {
    fake.AnswerNextOddly(Call::kWaitForSingleObject, {{win::kWaitAbandoned, lastError}});
  };
  const auto failNext = [](Call call) {
    // The kind is captured by copy because the outer parameter is gone by the time the returned
    // function runs.
    return [call](FakeHost& fake, std::int32_t lastError) { fake.FailNext(call, lastError); };
  };
  const Case cases[] = {
      {"FailNext OpenProcess", Call::kOpenProcess, failNext(Call::kOpenProcess), true, 0},
      {"FailNext SetTimer", Call::kSetTimer, failNext(Call::kSetTimer), true, 0},
      {"FailNext KillTimer", Call::kKillTimer, failNext(Call::kKillTimer), true, 0},
      {"FailNext SetWindowText", Call::kSetWindowText, failNext(Call::kSetWindowText), true, 0},
      {"AnswerNextOddly", Call::kWaitForSingleObject, queueAbandonedWait, false,
       win::kWaitAbandoned},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost fake;
    const World world = MakeWorld(fake);
    // Scripted with 87 first and 5 after it. Seeing 5 below, followed by a normal answer, shows
    // that the later one replaced the earlier.
    if (c.keepsTheLaterOfTwo) c.scriptFailure(fake, 87);
    c.scriptFailure(fake, 5);
    // Injected after the failure was scripted and still served first, so the order of setting up
    // does not decide which one wins.
    fake.InjectFault(c.call, 1, Fault{Fault::Way::kFailure, 0, 4242, 0});

    MakeCall(fake, world, c.call);
    EXPECT_EQ(fake.LastSystemError(), 4242) << "the injected fault first";
    EXPECT_EQ(MakeCall(fake, world, c.call), c.scriptedAnswer);
    EXPECT_EQ(fake.LastSystemError(), 5) << "then the scripted one";
    // A normal answer differs by kind, such as a fresh handle or a timer id, so the check is that
    // it is not the scripted one.
    EXPECT_NE(MakeCall(fake, world, c.call), c.scriptedAnswer);
    EXPECT_EQ(fake.LastSystemError(), 0) << "then the call's own answer";

    const std::vector<FakeHost::FaultFired>& fired = fake.FaultsFired();
    ASSERT_EQ(fired.size(), 2u);
    for (int i = 0; i < 2; ++i) {
      EXPECT_EQ(fired[i].call, c.call);
      EXPECT_EQ(fired[i].fault.lastError, i == 0 ? 4242 : 5);
    }
    // The numbers count calls of one kind, so the timer that MakeCall starts before each kill
    // leaves no gap between the two kills.
    EXPECT_EQ(fired[1].callNumber, fired[0].callNumber + 1);
    fake.CloseHandle(world.handle);
  }
}

// A text write on no window fails by itself and leaves the scripted failure for the next
// write that would have succeeded.
TEST(FakeHostTest, ScriptedTextWriteFailureWaitsForAWindow) {
  FakeHost fake;
  const host::WindowHandle window = fake.AddWindow();
  fake.FailNext(host::fake::Call::kSetWindowText, 5);
  EXPECT_EQ(fake.SetWindowTextA(0x7FFF0000, u"lost"), 0);
  EXPECT_EQ(fake.LastSystemError(), 1400);
  EXPECT_TRUE(fake.FaultsFired().empty());
  EXPECT_EQ(fake.SetWindowTextA(window, u"refused"), 0);
  EXPECT_EQ(fake.LastSystemError(), 5);
  EXPECT_EQ(fake.SetWindowTextA(window, u"shown"), 1);
  EXPECT_EQ(fake.WindowText(window), u"shown");
  ASSERT_EQ(fake.FaultsFired().size(), 1u);
  // The write on no window was call 1 although it is not listed as a fault, so the refused write
  // is call 2.
  EXPECT_EQ(fake.FaultsFired()[0].callNumber, 2);
}

// The function stays out of reach until the script says otherwise; the raise is the one
// given, and no system call ran that could leave a last error.
TEST(FakeHostTest, FormatMessageRaisesOnEveryCallUntilCleared) {
  FakeHost fake;
  fake.SetSystemMessage(2, "File not found.\r\n");
  fake.RaiseFromNowOn(host::fake::Call::kFormatMessage,
                      host::RuntimeError(453, u"Can't find DLL entry point"));
  std::string buffer(160, ' ');
  for (int call = 1; call <= 2; ++call) {
    // Set again before each call, so that a raise which cleared or replaced the last error would
    // show below.
    fake.SetLastSystemError(1400);
    try {
      fake.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 160, nullptr);
      ADD_FAILURE() << "call " << call << " should raise";
    } catch (const host::RuntimeError& error) {
      EXPECT_EQ(error.Number(), 453);
      EXPECT_EQ(error.Description(), u"Can't find DLL entry point");
    }
    EXPECT_EQ(fake.LastSystemError(), 1400);
  }
  fake.RaiseFromNowOn(host::fake::Call::kFormatMessage, std::nullopt);
  EXPECT_EQ(fake.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 160, nullptr), 17u);
  // Each raise is listed separately, and the call made after clearing adds nothing.
  ASSERT_EQ(fake.FaultsFired().size(), 2u);
  EXPECT_EQ(fake.FaultsFired()[1].fault.way, Fault::Way::kRuntimeError);
  EXPECT_EQ(fake.FaultsFired()[1].fault.errorNumber, 453);
}

// A queued launch's failure is its fault and is listed; a launch that an injected fault
// takes uses up its queued launch all the same, so the next launch is the one after it.
TEST(FakeHostTest, QueuedLaunchFailuresAreFaultsOfTheLaunchTheyAreServedTo) {
  FakeHost fake;
  fake.QueueLaunch({.error = host::RuntimeError(70, u"Permission denied"), .lastError = 5});
  // This launch fails by answering with a zero id and raises nothing, so it is listed below as a
  // plain failure and not as a runtime error.
  fake.QueueLaunch({.lastError = 2, .givesZeroId = true});
  fake.QueueLaunch({.error = host::RuntimeError(53, u"File not found"), .lastError = 2});
  fake.QueueLaunch({.processId = 4400});

  EXPECT_EQ(RuntimeErrorNumberOf([&] { fake.LaunchProgram(u"a.exe"); }), 70);
  EXPECT_EQ(fake.LastSystemError(), 5);
  EXPECT_EQ(fake.LaunchProgram(u"b.exe"), 0);
  EXPECT_EQ(fake.LastSystemError(), 2);
  // Counts from here, so it takes the launch of c.exe, which is the third overall. The queued
  // error 53 is used up by that launch unseen, and d.exe gets the id 4400.
  fake.InjectFault(Call::kLaunchProgram, 1, Fault{Fault::Way::kOddResult, 0x99, 8, 0});
  EXPECT_EQ(fake.LaunchProgram(u"c.exe"), 0x99) << "the injected fault, not the queued error";
  EXPECT_EQ(fake.LaunchProgram(u"d.exe"), 4400);

  const std::vector<FakeHost::FaultFired>& fired = fake.FaultsFired();
  ASSERT_EQ(fired.size(), 3u);
  EXPECT_EQ(fired[0].fault.way, Fault::Way::kRuntimeError);
  EXPECT_EQ(fired[0].fault.errorNumber, 70);
  EXPECT_EQ(fired[0].fault.lastError, 5);
  EXPECT_EQ(fired[1].fault.way, Fault::Way::kFailure);
  EXPECT_EQ(fired[1].fault.lastError, 2);
  EXPECT_EQ(fired[2].fault.way, Fault::Way::kOddResult);
  // The launches of a.exe and b.exe were calls 1 and 2, and the numbering goes on from them
  // although this fault was injected as the first from its own moment.
  EXPECT_EQ(fired[2].callNumber, 3);
}

}  // namespace
