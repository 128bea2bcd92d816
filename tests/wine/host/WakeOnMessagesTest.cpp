// The Win32 host's wait that wakes on messages (Win32HostOptions::wakeOnMessages): a
// message ends it as "still running" while the program runs, a program's end comes
// first, and nothing that the pump cannot take makes it end at once again and again.
#include <gtest/gtest.h>

#include <thread>

#include "tests/wine/WineFixture.h"

namespace {

using host::win32::UniqueHandle;
using host::win32::Win32Host;

host::win32::Win32HostOptions Waking(bool wakeOnMessages) {
  host::win32::Win32HostOptions options = wine_test::ProgramHostOptions();
  options.wakeOnMessages = wakeOnMessages;
  return options;
}

// A child that runs until the test ends it, opened as a unit opens it.
class RunningChild {
 public:
  RunningChild(Win32Host& host, const wchar_t* tag) : host_(host), events_(tag) {
    const auto id =
        static_cast<std::uint32_t>(host.LaunchProgram(wine_test::ChildCommandLineFor(30000, tag)));
    handle_ = host.OpenProcess(SYNCHRONIZE, false, id);
    own_.reset(::OpenProcess(SYNCHRONIZE, FALSE, id));
  }
  ~RunningChild() {
    events_.Quit();
    ::WaitForSingleObject(own_.get(), 10000);
    host_.CloseHandle(handle_);
  }
  RunningChild(const RunningChild&) = delete;
  RunningChild& operator=(const RunningChild&) = delete;

  host::ProcessHandle Handle() const { return handle_; }
  bool StillRuns() const { return ::WaitForSingleObject(own_.get(), 0) == WAIT_TIMEOUT; }

 private:
  Win32Host& host_;
  wine_test::ChildEvents events_;
  host::ProcessHandle handle_ = 0;
  UniqueHandle own_;
};

// The long interval is what the wait would last without the wake-up: the child would
// have ended long before.
constexpr DWORD kLongerThanTheChild = 60000;

TEST(WakeOnMessagesTest, MessageFromAnotherThreadEndsTheWaitWhileTheProgramRuns) {
  Win32Host host(Waking(true));
  wine_test::CountingWindow window;
  const HWND target = ::FindWindowExW(HWND_MESSAGE, nullptr, L"RunheldCountingWindow", nullptr);
  ASSERT_NE(target, nullptr);
  for (const bool sent : {false, true}) {
    SCOPED_TRACE(sent ? "sent" : "posted");
    RunningChild child(host, sent ? L"wake_sent" : L"wake_posted");
    host.PumpEvents();
    std::thread other([target, sent] {
      ::Sleep(200);
      if (sent) {
        ::SendMessageW(target, WM_APP, 0, 0);
      } else {
        ::PostMessageW(target, WM_APP, 0, 0);
      }
    });
    const DWORD result = host.WaitForSingleObject(child.Handle(), kLongerThanTheChild);
    host.PumpEvents();  // takes a posted message; a sent one is taken while it waits for it
    other.join();
    EXPECT_EQ(result, WAIT_TIMEOUT);
    EXPECT_TRUE(child.StillRuns());
  }
  EXPECT_EQ(window.AppMessagesDispatched(), 2);
}

TEST(WakeOnMessagesTest, MessageSeenButNotTakenBeforeTheWaitStillEndsIt) {
  Win32Host host(Waking(true));
  wine_test::CountingWindow window;
  RunningChild child(host, L"wake_seen");
  window.PostWmApp();
  MSG seen;
  ASSERT_TRUE(::PeekMessageW(&seen, nullptr, 0, 0, PM_NOREMOVE));
  EXPECT_EQ(host.WaitForSingleObject(child.Handle(), kLongerThanTheChild), WAIT_TIMEOUT);
  EXPECT_TRUE(child.StillRuns());
  host.PumpEvents();
  EXPECT_EQ(window.AppMessagesDispatched(), 1);
}

// The same on a host that has served a run, whose last pump looked at the queue last:
// each launch starts with the whole queue looked at again, or the message the caller's
// code peeked at between the runs would wait until the program's end.
TEST(WakeOnMessagesTest, MessageSeenBetweenTwoRunsEndsTheNextRunsFirstWait) {
  Win32Host host(Waking(true));
  wine_test::CountingWindow window;
  {
    RunningChild first(host, L"wake_first_run");
    ASSERT_EQ(host.WaitForSingleObject(first.Handle(), 100), WAIT_TIMEOUT);
    host.PumpEvents();
  }
  window.PostWmApp();
  MSG seen;
  ASSERT_TRUE(::PeekMessageW(&seen, nullptr, 0, 0, PM_NOREMOVE));
  RunningChild second(host, L"wake_second_run");
  EXPECT_EQ(host.WaitForSingleObject(second.Handle(), kLongerThanTheChild), WAIT_TIMEOUT);
  EXPECT_TRUE(second.StillRuns());
  host.PumpEvents();
  EXPECT_EQ(window.AppMessagesDispatched(), 1);
}

TEST(WakeOnMessagesTest, ProgramThatHasEndedComesBeforeWaitingMessages) {
  Win32Host host(Waking(true));
  wine_test::CountingWindow window;
  const auto id = static_cast<std::uint32_t>(host.LaunchProgram(wine_test::ChildCommandLineFor(0)));
  const host::ProcessHandle process = host.OpenProcess(SYNCHRONIZE, false, id);
  ASSERT_NE(process, 0u);
  const UniqueHandle own(::OpenProcess(SYNCHRONIZE, FALSE, id));
  ASSERT_EQ(::WaitForSingleObject(own.get(), 10000), WAIT_OBJECT_0);
  window.PostWmApp();
  EXPECT_EQ(host.WaitForSingleObject(process, kLongerThanTheChild), WAIT_OBJECT_0);
  host.CloseHandle(process);
  host.PumpEvents();
}

// A wake-up's pump takes the whole burst in one pass (one wait for all of it, not one per
// message), and a wait that slept with messages waiting would outlast the child. Once the
// burst is taken, the wait sleeps whole intervals again.
TEST(WakeOnMessagesTest, BurstIsTakenWholeBeforeTheWaitSleepsAgain) {
  constexpr int kBurst = 5;
  constexpr DWORD kInterval = 400;
  Win32Host host(Waking(true));
  wine_test::CountingWindow window;
  RunningChild child(host, L"wake_burst");
  host.PumpEvents();
  for (int i = 0; i < kBurst; ++i) window.PostWmApp();
  int wakeUps = 0;
  while (window.AppMessagesDispatched() < kBurst && wakeUps <= kBurst) {
    ASSERT_EQ(host.WaitForSingleObject(child.Handle(), kLongerThanTheChild), WAIT_TIMEOUT)
        << "slept with " << kBurst - window.AppMessagesDispatched() << " messages waiting";
    host.PumpEvents();
    ++wakeUps;
  }
  EXPECT_EQ(window.AppMessagesDispatched(), kBurst);
  EXPECT_EQ(wakeUps, 1) << "the burst cost a wait per message";
  for (int wait = 0; wait < 2; ++wait) {
    SCOPED_TRACE(wait);
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(host.WaitForSingleObject(child.Handle(), kInterval), WAIT_TIMEOUT);
    EXPECT_GE(::GetTickCount() - start, kInterval - 50) << "ended at once with the queue empty";
    host.PumpEvents();
  }
  EXPECT_TRUE(child.StillRuns());
}

// Lower bounds only: a wait that was not woken cannot end early.
TEST(WakeOnMessagesTest, WhatThePumpCannotTakeWakesNoFurtherWait) {
  constexpr DWORD kInterval = 400;
  constexpr DWORD kAtLeast = kInterval - 50;  // the tick count's steps
  Win32Host host(Waking(true));
  wine_test::CountingWindow window;
  RunningChild child(host, L"wake_quit");
  // The pump leaves a quit for the outer loop, posted again: the queue is never empty.
  ::PostQuitMessage(3);
  host.PumpEvents();
  for (int wait = 0; wait < 3; ++wait) {
    SCOPED_TRACE(wait);
    const DWORD start = ::GetTickCount();
    EXPECT_EQ(host.WaitForSingleObject(child.Handle(), kInterval), WAIT_TIMEOUT);
    EXPECT_GE(::GetTickCount() - start, kAtLeast) << "ended at once";
    host.PumpEvents();
  }
  // News still wakes it.
  std::thread poster([&window] {
    ::Sleep(200);
    window.PostWmApp();
  });
  EXPECT_EQ(host.WaitForSingleObject(child.Handle(), kLongerThanTheChild), WAIT_TIMEOUT);
  poster.join();
  EXPECT_TRUE(child.StillRuns());
  MSG quit;
  ASSERT_TRUE(::PeekMessageW(&quit, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE));
  EXPECT_EQ(quit.wParam, 3u) << "the quit is still there for the outer loop";
  ::PeekMessageW(&quit, nullptr, 0, 0, PM_REMOVE);  // the message that woke it
}

TEST(WakeOnMessagesTest, WithoutTheSettingAMessageWaitsForTheWholeInterval) {
  constexpr DWORD kInterval = 400;
  Win32Host host(Waking(false));
  wine_test::CountingWindow window;
  RunningChild child(host, L"wake_off");
  window.PostWmApp();
  const DWORD start = ::GetTickCount();
  EXPECT_EQ(host.WaitForSingleObject(child.Handle(), kInterval), WAIT_TIMEOUT);
  EXPECT_GE(::GetTickCount() - start, kInterval - 50);
  host.PumpEvents();
  EXPECT_EQ(window.AppMessagesDispatched(), 1);
}

}  // namespace
