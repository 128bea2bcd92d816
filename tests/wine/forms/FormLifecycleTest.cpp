// A form's life on real windows: why QueryUnload is raised, when the program's message
// loop may end, and which window the message boxes are modal to.
#include <gtest/gtest.h>

#include <atomic>
#include <memory>
#include <string>
#include <thread>
#include <utility>
#include <vector>

#include "forms/CommandButton.h"
#include "forms/EventHandlers.h"
#include "forms/Form.h"
#include "forms/MessageLoop.h"
#include "forms/QuitFromOutside.h"
#include "forms/TextBox.h"
#include "host/UnloadReason.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace {

using namespace forms;

class FormLifecycleTest : public wine_test::OwnFormTest {
 protected:
  void SetUp() override {
    CreateForm(u"Lifecycle Test");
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
  keepOpen_ = true;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    unloadReasons_.clear();
    c.close(form_->Window());
    EXPECT_EQ(unloadReasons_, (std::vector<std::int16_t>{c.reason}));
    EXPECT_TRUE(form_->IsLoaded()) << "a handler that cancels keeps the form";
  }
  keepOpen_ = false;
  ::SendMessageW(form_->Window(), WM_CLOSE, 0, 0);
  EXPECT_FALSE(form_->IsLoaded());
}

TEST_F(FormLifecycleTest, TheLoopEndsOnlyWhenTheFormIsGoneAndNoHandlerRuns) {
  bool handlerFinished = false;
  bool loopWouldEndInsideHandler = true;
  onClick_ = [&] {
    form_->Unload();
    wine_test::PumpFor(200);  // still waiting, as a launcher would
    loopWouldEndInsideHandler = RunningEventHandlerCount() == 0;
    handlerFinished = true;
  };
  ::PostMessageW(button_->Window(), BM_CLICK, 0, 0);
  RunMessageLoopUntil([&] { return !form_->IsLoaded() && RunningEventHandlerCount() == 0; });
  EXPECT_TRUE(handlerFinished);
  EXPECT_FALSE(loopWouldEndInsideHandler);
  EXPECT_EQ(RunningEventHandlerCount(), 0);
}

// Every event runs as a counted handler, also one raised while no other runs (a text
// changed by a status tick, a form unloaded by the program's own code): the program's
// loop must not end, nor a box lose its owner, while it runs.
TEST(EventCountTest, EveryEventRunsAsACountedHandler) {
  std::vector<std::string> seen;
  std::vector<std::string> uncounted;
  const auto note = [&](const char* event) {
    seen.push_back(event);
    if (RunningEventHandlerCount() != 1) uncounted.push_back(event);
  };
  FormCreateArgs formArgs;
  formArgs.caption = u"Counted";
  formArgs.onUnload = [&] { note("Unload"); };
  const std::shared_ptr<Form> form = Form::Create(std::move(formArgs));
  TextBoxCreateArgs textArgs;
  textArgs.place = {240, 240, 2000, 375};
  textArgs.onChange = [&] { note("Change"); };
  const std::shared_ptr<TextBox> textBox = TextBox::Create(*form, std::move(textArgs));
  CommandButtonCreateArgs buttonArgs;
  buttonArgs.place = {240, 840, 1335, 735};
  buttonArgs.caption = u"Run";
  buttonArgs.onClick = [&] { note("Click"); };
  const std::shared_ptr<CommandButton> button = CommandButton::Create(*form, std::move(buttonArgs));
  form->Show();

  ::SetWindowTextW(textBox->Window(), L"changed");
  ::SendMessageW(button->Window(), BM_CLICK, 0, 0);
  form->Unload();

  EXPECT_EQ(seen, (std::vector<std::string>{"Change", "Click", "Unload"}));
  EXPECT_EQ(uncounted, std::vector<std::string>{});
  EXPECT_EQ(RunningEventHandlerCount(), 0);
}

// Should a loop of this thread miss its end, the watchdog ends it a few seconds later
// with the messages given (posted to the thread), too late: the test then fails.
class LoopWatchdog {
 public:
  explicit LoopWatchdog(std::vector<std::pair<UINT, WPARAM>> endings)
      : loopThread_(::GetCurrentThreadId()), thread_([this, endings] {
          for (int waited = 0; waited < 5000 && !ended_; waited += 50) ::Sleep(50);
          if (ended_) return;
          fired_ = true;
          for (const auto& [message, wParam] : endings) {
            ::PostThreadMessageW(loopThread_, message, wParam, 0);
          }
        }) {}
  ~LoopWatchdog() { LoopEnded(); }
  LoopWatchdog(const LoopWatchdog&) = delete;
  LoopWatchdog& operator=(const LoopWatchdog&) = delete;

  // True when the watchdog had to end the loop.
  bool LoopEnded() {
    ended_ = true;
    if (thread_.joinable()) thread_.join();
    return fired_;
  }

 private:
  const DWORD loopThread_;
  std::atomic<bool> ended_{false};
  std::atomic<bool> fired_{false};
  std::thread thread_;
};

HWND formToDestroy = nullptr;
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
  const Case cases[] = {
      {.how = "WM_CLOSE sent by another thread", .sent = {{WM_CLOSE, 0}}},
      {.how = "SC_CLOSE sent by another thread", .sent = {{WM_SYSCOMMAND, SC_CLOSE}}},
      {.how = "a session end called off after the form agreed",
       .sent = {{WM_QUERYENDSESSION, 0}, {WM_ENDSESSION, FALSE}}},
      {.how = "DestroyWindow from a timer, past Unload", .sent = {}},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    if (!form_->IsLoaded()) SetUp();
    LoopWatchdog watchdog({{WM_APP, 0}});
    const HWND form = form_->Window();
    std::thread sender;
    if (c.sent.empty()) {
      formToDestroy = form;
      ::SetTimer(nullptr, 0, 10, &DestroyFormOnTick);
    } else {
      sender = std::thread([form, &c] {
        for (const auto& [message, wParam] : c.sent) ::SendMessageW(form, message, wParam, 0);
      });
    }
    RunMessageLoopUntil([&] { return !form_->IsLoaded() && RunningEventHandlerCount() == 0; });
    const bool watchdogFired = watchdog.LoopEnded();
    if (sender.joinable()) sender.join();
    EXPECT_FALSE(form_->IsLoaded());
    EXPECT_FALSE(watchdogFired) << "the loop went on waiting after the form had gone";
  }
}

TEST_F(FormLifecycleTest, BoxesAreModalToTheFormWhileItIsOpenAndOwnerlessAfterwards) {
  HWND formWindow = form_->Window();
  wine_test::MessageBoxCloser closer(IDOK);
  host::Current().ShowMessageBox(u"first line\r\nsecond line", host::msgbox::kOkOnly, std::nullopt);
  form_->Unload();
  host::Current().ShowMessageBox(u"after", host::msgbox::kOkOnly, host::Text(u"Title"));

  ASSERT_EQ(closer.Boxes().size(), 2u);
  EXPECT_EQ(closer.Boxes()[0].title, L"Runheld");
  EXPECT_EQ(closer.Boxes()[0].prompt, L"first line\r\nsecond line");
  EXPECT_EQ(closer.Boxes()[0].owner, formWindow);
  EXPECT_FALSE(closer.Boxes()[0].ownerEnabled) << "the form takes no input while the box is up";
  EXPECT_EQ(closer.Boxes()[1].title, L"Title");
  EXPECT_EQ(closer.Boxes()[1].owner, nullptr);
}

// While it lives, posts WM_CLOSE to `form` once a question (a box with a No button) of
// this thread shows, as another program closes a form; a question still open a few
// seconds later is answered Yes, so that a test of its taking down fails and goes on.
class CloseFromOutsideWhileAsked {
 public:
  explicit CloseFromOutsideWhileAsked(HWND form) : timer_(50, &Tick) {
    form_ = form;
    ticks_ = 0;
    closedAt_ = -1;
  }

 private:
  static BOOL CALLBACK Look(HWND window, LPARAM) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    HWND no = ::GetDlgItem(window, IDNO);
    if (::lstrcmpW(className, L"#32770") != 0 || no == nullptr || !::IsWindowVisible(window)) {
      return TRUE;
    }
    if (closedAt_ < 0) {
      closedAt_ = ticks_;
      ::PostMessageW(form_, WM_CLOSE, 0, 0);
    } else if (ticks_ - closedAt_ > 60) {
      ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(IDYES, BN_CLICKED), 0);
    }
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ++ticks_;
    ::EnumThreadWindows(::GetCurrentThreadId(), &Look, 0);
  }
  static inline HWND form_ = nullptr;
  static inline int ticks_ = 0;
  static inline int closedAt_ = -1;
  wine_test::ThreadTimer timer_;
};

TEST_F(FormLifecycleTest, AQuestionOfTheFormsQueryUnloadGoesWithTheFormAsANo) {
  namespace reason = host::unload_reason;
  std::vector<std::int32_t> answers;
  insideQueryUnload_ = [&] {
    if (unloadReasons_.back() != reason::kFormControlMenu) return;
    answers.push_back(
        host::Current().ShowMessageBox(u"Close anyway?", host::msgbox::kYesNo, u"Question"));
  };
  CloseFromOutsideWhileAsked closer(form_->Window());
  ::SendMessageW(form_->Window(), WM_SYSCOMMAND, SC_CLOSE, 0);

  EXPECT_EQ(unloadReasons_,
            (std::vector<std::int16_t>{reason::kFormControlMenu, reason::kAppTaskManager}));
  EXPECT_FALSE(form_->IsLoaded());
  EXPECT_EQ(answers, std::vector<std::int32_t>{host::msgbox::kNo});
}

// Sends the form a close from outside once, from a timer of this thread: the system's
// loop that the test has started dispatches it, as it would another program's.
HWND formToCloseFromOutside = nullptr;
void CALLBACK CloseFromOutsideOnTick(HWND, UINT, UINT_PTR, DWORD) {
  HWND form = std::exchange(formToCloseFromOutside, nullptr);
  if (form != nullptr) ::SendMessageW(form, WM_CLOSE, 0, 0);
}

// The user is in one of the system's own loops (moving the form by its title bar, a
// menu) when a close from outside takes the form: the loop ends with it.
TEST_F(FormLifecycleTest, ACloseFromOutsideEndsTheSystemLoopTheThreadIsIn) {
  struct Case {
    const char* mode;
    std::function<void(HWND)> enter;  // returns once the loop has ended
  };
  const Case cases[] = {
      {.mode = "a title-bar move",
       .enter = [](HWND form) { ::SendMessageW(form, WM_SYSCOMMAND, SC_MOVE | HTCAPTION, 0); }},
      {.mode = "a menu",
       .enter =
           [](HWND form) {
             HMENU menu = ::CreatePopupMenu();
             ::AppendMenuW(menu, MF_STRING, 1, L"Item");
             ::TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, form, nullptr);
             ::DestroyMenu(menu);
           }},
      // A control's own menu (a text box's context menu): the form's WM_CANCELMODE
      // ends only the form's menus, and the control going with the form ends none.
      {.mode = "a control's menu",
       .enter =
           [](HWND form) {
             const HWND control = wine_test::MakeChildWindow(L"control", form);
             HMENU menu = ::CreatePopupMenu();
             ::AppendMenuW(menu, MF_STRING, 1, L"Item");
             ::TrackPopupMenu(menu, TPM_RETURNCMD, 10, 10, 0, control, nullptr);
             ::DestroyMenu(menu);
           }},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.mode);
    if (!form_->IsLoaded()) SetUp();
    // What the loops wait for: a left button's release, Escape.
    LoopWatchdog watchdog({{WM_LBUTTONUP, 0}, {WM_KEYDOWN, VK_ESCAPE}});
    formToCloseFromOutside = form_->Window();
    const wine_test::ThreadTimer closer(100, &CloseFromOutsideOnTick);
    c.enter(form_->Window());
    const bool watchdogFired = watchdog.LoopEnded();
    EXPECT_EQ(unloadReasons_.back(), host::unload_reason::kAppTaskManager);
    EXPECT_FALSE(form_->IsLoaded());
    EXPECT_FALSE(watchdogFired) << "the loop went on waiting after the form had gone";
  }
}

TEST_F(FormLifecycleTest, ASessionEndWithNoQueryBeforeItIsTheQueryAndTheEnd) {
  ::SendMessageW(form_->Window(), WM_ENDSESSION, FALSE, 0);  // called off: nothing to do
  EXPECT_TRUE(form_->IsLoaded());
  EXPECT_TRUE(unloadReasons_.empty());

  keepOpen_ = true;  // the session ends whatever the handler says
  ::SendMessageW(form_->Window(), WM_ENDSESSION, TRUE, 0);
  EXPECT_EQ(unloadReasons_, std::vector<std::int16_t>{host::unload_reason::kAppWindows});
  EXPECT_FALSE(form_->IsLoaded());
}

// A quit that another program posts ends no loop and no box: the form is closed from
// outside instead, the box answered after that, and nothing is left to end a later loop.
TEST_F(FormLifecycleTest, AQuitFromOutsideClosesTheFormsAndEndsNoBox) {
  std::int32_t answer = 0;
  {
    const QuitFromOutside quits;
    wine_test::MessageBoxCloser closer(IDOK);
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, 0, 0);
    answer = host::Current().ShowMessageBox(u"Result", host::msgbox::kOkOnly, std::nullopt);

    EXPECT_EQ(closer.Boxes().size(), 1u) << "the box did not wait for its answer";
    EXPECT_EQ(unloadReasons_, std::vector<std::int16_t>{host::unload_reason::kAppTaskManager});
    EXPECT_FALSE(form_->IsLoaded());

    // With no form left, a quit is dropped.
    ::PostThreadMessageW(::GetCurrentThreadId(), WM_QUIT, 0, 0);
    wine_test::PumpFor(50);
  }
  EXPECT_EQ(answer, host::msgbox::kOk);
  MSG message;
  EXPECT_FALSE(::PeekMessageW(&message, nullptr, WM_QUIT, WM_QUIT, PM_REMOVE))
      << "a quit was left for a later loop";
}

}  // namespace
