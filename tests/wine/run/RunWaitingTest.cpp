// While it waits, the caller's windows keep answering (their messages dispatched, one
// sent from another thread answered at once, its timers run), or, with a blocking wait,
// they do not; a quit posted meanwhile stays for the caller's own loop.
#include <gtest/gtest.h>

#include <atomic>
#include <thread>

#include "run/Run.h"
#include "tests/wine/WineFixture.h"
#include "tests/wine/run/RunChild.h"

namespace {

using runheld::Waiting;
using wine_test::ChildWith;

runheld::Cancellation* cancelledByTimer = nullptr;

void CALLBACK CancelOnTick(HWND, UINT, UINT_PTR, DWORD) { cancelledByTimer->Cancel(); }

TEST(RunWaitingTest, TheCallersWindowAnswersOnlyWhileAWaitAnswersWindows) {
  for (const Waiting waiting : {Waiting::kAnswerWindows, Waiting::kBlock}) {
    const bool answers = waiting == Waiting::kAnswerWindows;
    SCOPED_TRACE(answers ? "answering windows" : "blocking");
    wine_test::CountingWindow window;
    window.PostWmApp();
    // A message sent from another thread is answered only by a thread that takes it.
    HWND target = ::FindWindowExW(HWND_MESSAGE, nullptr, L"RunheldCountingWindow", nullptr);
    ASSERT_NE(target, nullptr);
    std::atomic<bool> sendAnswered{false};
    std::thread sender([&] {
      ::Sleep(200);
      DWORD_PTR reply = 0;
      sendAnswered = ::SendMessageTimeoutW(target, WM_NULL, 0, 0, SMTO_NORMAL, 1000, &reply) != 0;
    });
    runheld::RunOptions options = ChildWith({L"3000"});
    options.waiting = waiting;
    const runheld::RunResult result = runheld::Run(options);
    sender.join();
    ASSERT_TRUE(result.Succeeded());
    EXPECT_EQ(window.AppMessagesDispatched(), answers ? 1 : 0);
    EXPECT_EQ(sendAnswered.load(), answers);
    // What the blocking wait left is taken now.
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
}

TEST(RunWaitingTest, ATimerOfTheCallersRunsDuringTheWaitAndMayCancelIt) {
  runheld::Cancellation cancellation;
  cancelledByTimer = &cancellation;
  const wine_test::ThreadTimer timer(300, &CancelOnTick);
  runheld::RunOptions options = ChildWith({L"60000"});
  options.cancellation = &cancellation;
  options.onTimeout = runheld::OnTimeout::kEndProgram;
  const runheld::RunResult result = runheld::Run(options);
  cancelledByTimer = nullptr;
  EXPECT_EQ(result.outcome, runheld::Outcome::kCancelled);
  EXPECT_EQ(result.exitCode, 1u);
}

TEST(RunWaitingTest, AQuitPostedDuringTheWaitIsLeftForTheCallersLoop) {
  ::PostQuitMessage(17);
  runheld::RunOptions options = ChildWith({L"800"});
  const runheld::RunResult result = runheld::Run(options);
  EXPECT_TRUE(result.Succeeded());
  MSG message;
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 17u);
}

}  // namespace
