// A form's life on real windows: why QueryUnload is raised, when the program's message
// loop may end, and which window the message boxes are modal to.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <thread>
#include <vector>

#include "OwnFormTest.h"
#include "TestSupport.h"
#include "host/UnloadReason.h"
#include "host/win32/forms/CommandButton.h"
#include "host/win32/forms/EventHandlers.h"
#include "host/win32/forms/Form.h"
#include "host/win32/forms/MessageLoop.h"

namespace {

using namespace host::win32::forms;

class FormLifecycleTest : public wine_test::OwnFormTest {
 protected:
  void SetUp() override {
    CreateForm(u"Lifecycle Test");
    // The button's handler is fixed when it is created, so it forwards to onClick_, which a test
    // can fill in later. While that is empty a click does nothing.
    button_ = AddCommandButton(u"Run", 240, [this] {
      if (onClick_) onClick_();
    });
    form_->Show();
  }

  std::shared_ptr<CommandButton> button_;
  std::function<void()> onClick_;
};

TEST_F(FormLifecycleTest, QueryUnloadTellsWhereTheCloseCameFromAndCanKeepTheForm) {
  namespace reason = host::unload_reason;
  struct Case {
    const char* how;
    std::function<void(HWND)> close;
    std::int16_t reason;
  };
  const Case cases[] = {
      {.how = "close box or Alt+F4",
       .close = [](HWND w) { ::SendMessageW(w, WM_SYSCOMMAND, SC_CLOSE, 0); },
       .reason = reason::kFormControlMenu},
      {.how = "the program's own Unload",
       .close = [this](HWND) { form_->Unload(); },
       .reason = reason::kFormCode},
      {.how = "the session ends",
       .close = [](HWND w) { ::SendMessageW(w, WM_QUERYENDSESSION, 0, 0); },
       .reason = reason::kAppWindows},
      {.how = "another program's WM_CLOSE",
       .close = [](HWND w) { ::SendMessageW(w, WM_CLOSE, 0, 0); },
       .reason = reason::kAppTaskManager},
  };
  // The form has to survive each close below, as the cases share one form.
  keepOpen_ = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Cleared for each case so that the comparison also catches a close that asks twice or not at
    // all.
    unloadReasons_.clear();
    c.close(form_->Window());
    EXPECT_EQ(unloadReasons_, (std::vector<std::int16_t>{c.reason}));
    EXPECT_TRUE(form_->IsLoaded()) << "a handler that cancels keeps the form";
  }
  // With the veto lifted, the same WM_CLOSE that was refused in the last case now takes the form
  // away.
  keepOpen_ = false;
  ::SendMessageW(form_->Window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form_->IsLoaded());
}

TEST_F(FormLifecycleTest, TheLoopEndsOnlyWhenTheFormIsGoneAndNoHandlerRuns) {
  bool handlerFinished = false;
  bool loopWouldEndInsideHandler = true;
  // The handler unloads its own form and then keeps running, which leaves a time when the form is
  // gone but its code is still on the stack.
  onClick_ = [&] {
    form_->Unload();
    wine_test::PumpFor(200);  // still waiting, as a launcher would
    // Taken inside the handler, where the form is already unloaded: only a count above 0 keeps the
    // loop's condition below from being true. At 0 the loop could end under the running handler.
    loopWouldEndInsideHandler = RunningEventHandlerCount() == 0;
    handlerFinished = true;
  };
  ::PostMessageW(button_->Window(), BM_CLICK, 0, 0);
  // The click was posted, not sent, so the handler runs from within this loop.
  RunMessageLoopUntil([&] { return !form_->IsLoaded() && RunningEventHandlerCount() == 0; });
  EXPECT_TRUE(handlerFinished);
  EXPECT_FALSE(loopWouldEndInsideHandler);
  EXPECT_EQ(RunningEventHandlerCount(), 0);
}

// A timer procedure has no argument for the caller's data, so the window reaches it through this
// variable.
HWND formToDestroy = nullptr;
// Kills its timer first, so it acts once. It runs on the thread that set the timer and dispatches
// its messages, which here is also the form's thread; DestroyWindow fails on another thread.
void CALLBACK DestroyFormOnTick(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  ::DestroyWindow(formToDestroy);
}

TEST_F(FormLifecycleTest, TheLoopEndsHoweverTheFormsWindowWent) {
  using Message = std::pair<UINT, WPARAM>;
  struct Case {
    const char* how;
    // Sent by another thread, as another program would: the form handles them inside
    // the loop's GetMessage. None: the window is destroyed from a timer instead.
    std::vector<Message> sent;
  };
  // The message cases differ in what reaches the window, but each must leave the form unloaded. In
  // the third, WM_ENDSESSION with FALSE says that the session goes on after all, and the loop must
  // still end.
  const Case cases[] = {
      {.how = "WM_CLOSE sent by another thread", .sent = {{WM_CLOSE, 0}}},
      {.how = "SC_CLOSE sent by another thread", .sent = {{WM_SYSCOMMAND, SC_CLOSE}}},
      {.how = "a session end called off after the form agreed",
       .sent = {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, FALSE}}},
      {.how = "DestroyWindow from a timer, past Unload", .sent = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    // Each case uses up its form, so the next one builds a new form and button. The first takes
    // the one from the fixture's own SetUp.
    if (!form_->IsLoaded()) SetUp();
    // Should the loop miss its end, a message of the watchdog's ends it, too late.
    std::atomic<bool> ended{false};
    std::atomic<bool> watchdogFired{false};
    const DWORD loopThread = ::GetCurrentThreadId();
    std::thread watchdog([&] {
      // Up to 100 naps of 50 ms, 5 seconds in all; looking at the flag between naps lets the join
      // below return soon after the loop ends.
      for (int waited = 0; waited < 5000 && !ended; waited += 50) ::Sleep(50);
      if (ended) return;
      watchdogFired = true;
      ::PostThreadMessageW(loopThread, WM_APP, 0, 0);
    });
    // Read here, on the form's own thread, so that the sender uses a plain handle and never
    // touches the form object.
    const HWND form = form_->Window();
    std::thread sender;
    if (c.sent.empty()) {
      formToDestroy = form;
      ::SetTimer(nullptr, 0, 10, &DestroyFormOnTick);
    } else {
      // SendMessageW to another thread's window returns only when that thread has handled the
      // message, so the sender can finish only while the loop runs and is joined after it. The
      // join also keeps c valid for as long as the lambda refers to it.
      sender = std::thread([form, &c] {
        for (const auto& [message, wParam] : c.sent) ::SendMessageW(form, message, wParam, 0);
      });
    }
    RunMessageLoopUntil([&] { return !form_->IsLoaded() && RunningEventHandlerCount() == 0; });
    // Set before the join, or the watchdog would sit out its 5 seconds and report a loop that had
    // in fact ended.
    ended = true;
    watchdog.join();
    if (sender.joinable()) sender.join();
    EXPECT_FALSE(form_->IsLoaded());
    EXPECT_FALSE(watchdogFired) << "the loop went on waiting after the form had gone";
  }
}

TEST_F(FormLifecycleTest, BoxesAreModalToTheFormWhileItIsOpenAndOwnerlessAfterwards) {
  // Kept from before Unload, for comparison with the owner recorded for the first box.
  HWND formWindow = form_->Window();
  // Must exist before the first box: ShowMessageBox does not return until the box is answered, and
  // this thread is then busy inside it.
  wine_test::MessageBoxCloser closer(IDOK);
  host::Current().ShowMessageBox(u"first line\r\nsecond line", host::msgbox::kOkOnly, std::nullopt);
  form_->Unload();
  host::Current().ShowMessageBox(u"after", host::msgbox::kOkOnly, host::Text(u"Title"));

  ASSERT_EQ(closer.Boxes().size(), 2u);
  // The first call gave no title, so the program's own name is expected; the second gave one.
  EXPECT_EQ(closer.Boxes()[0].title, L"Runheld");
  EXPECT_EQ(closer.Boxes()[0].prompt, L"first line\r\nsecond line");
  EXPECT_EQ(closer.Boxes()[0].owner, formWindow);
  EXPECT_FALSE(closer.Boxes()[0].ownerEnabled) << "the form takes no input while the box is up";
  EXPECT_EQ(closer.Boxes()[1].title, L"Title");
  EXPECT_EQ(closer.Boxes()[1].owner, nullptr);
}

}  // namespace
