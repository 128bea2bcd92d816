// modRunholdEnhanced on the real backend: real windows and controls as targets, the
// real status timer, real child processes and the system's own error texts.
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "host/SystemErrorText.h"
#include "host/win32/WindowControl.h"
#include "host/win32/WindowHandleCast.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "tests/win32support/StatusTexts.h"
#include "tests/win32support/UnitCalls.h"
#include "tests/wine/ExitCodeCases.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::ObjectRef;
using host::Text;
using host::Variant;
using host::WindowHandle;
using namespace forms;
using namespace modRunholdEnhanced;
using wine_test::ChildCommandLineFor;

using win32_test::CallEnhanced;
using win32_test::EnhancedOutcome;
using win32_test::kEndMessage;
using win32_test::kStatusTexts;

// A form like the test program's: a label, a text box, and a frame with a text box in
// it. The text boxes note every text they are given.
class EnhancedTest : public wine_test::OwnFormTest {
 protected:
  void SetUp() override {
    // The unit keeps its state at module level, so it outlives the test object. Without the reset
    // a test could start from the target or timer id that an earlier one left.
    ResetModuleStateForTesting();
    // The change handlers look up ui_ when a change arrives, not when they are made, since ui_ is
    // assigned only once MakeTestForm has returned.
    ui_ = wine_test::MakeTestForm(
        FormArgs(u"Enhanced Test"),
        [this] { textBoxTexts_.push_back(WindowText(ui_.textBox->Window())); },
        [this] { framedTextBoxTexts_.push_back(WindowText(ui_.framedTextBox->Window())); });
  }

  static std::wstring WindowText(HWND window) { return wine_test::WindowTextOf(window); }

  wine_test::TestForm ui_;
  // Kept in order of arrival, so that a test can compare the whole sequence and not just the text
  // shown at the end.
  std::vector<std::wstring> textBoxTexts_;
  std::vector<std::wstring> framedTextBoxTexts_;
};

TEST_F(EnhancedTest, ProgramEndingWithinTheFirstWaitWritesOnlyInitializingAndTheEnd) {
  struct Case {
    const char* target;
    // Exactly one of control and window names the target: a null control goes with a window, a
    // window of 0 with a control.
    ObjectRef control;
    WindowHandle window;
    HWND shows;
    Text propertyName;  // for a control target
    // Null for the label, whose texts no handler notes; only its final text is checked then.
    const std::vector<std::wstring>* textsSeen;
  };
  // The property name follows the kind of object, not the window: the same text box is written
  // through Text as a form's control, but through Caption as a WindowControl.
  const Case cases[] = {
      {"text box, which has no Caption", ui_.textBox, 0, ui_.textBox->Window(), u"Text",
       &textBoxTexts_},
      {"label", ui_.label, 0, ui_.label->Window(), u"Caption", nullptr},
      {"text box inside the frame", ui_.framedTextBox, 0, ui_.framedTextBox->Window(), u"Text",
       &framedTextBoxTexts_},
      {"window of the text box", nullptr, host::win32::FromHwnd(ui_.textBox->Window()),
       ui_.textBox->Window(), u"", &textBoxTexts_},
      // A program's own window as the control, as a program without our forms hands it.
      {"text box's window as a WindowControl",
       std::make_shared<host::win32::WindowControl>(ui_.textBox->Window()), 0,
       ui_.textBox->Window(), u"Caption", &textBoxTexts_},
      {"framed text box's window as a WindowControl",
       std::make_shared<host::win32::WindowControl>(ui_.framedTextBox->Window()), 0,
       ui_.framedTextBox->Window(), u"Caption", &framedTextBoxTexts_},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.target);
    // One form serves all cases, so the texts of the case before must go, or the exact comparison
    // below would count them too.
    textBoxTexts_.clear();
    framedTextBoxTexts_.clear();

    const EnhancedOutcome outcome = CallEnhanced(
        {.commandLine = ChildCommandLineFor(0), .control = c.control, .window = c.window});

    EXPECT_EQ(outcome.result, host::kTrue);
    EXPECT_EQ(outcome.errorNumber, 0);
    EXPECT_EQ(outcome.errorText, u"");
    EXPECT_EQ(WindowText(c.shows), kEndMessage);
    if (c.textsSeen != nullptr) {
      // No status text came between the two: with no pump, or one before the first tick.
      EXPECT_EQ(*c.textsSeen, (std::vector<std::wstring>{L"Initializing", kEndMessage}));
    }
    // The state stays readable after the call has returned and shows which target the unit settled
    // on for this case.
    const ModuleState& state = CurrentModuleState();
    if (c.control) {
      EXPECT_EQ(state.targetPropertyName, c.propertyName);
      // The window recorded is the form's for every control, also for one inside the frame and for
      // a bare WindowControl that knows only its handle.
      EXPECT_EQ(state.formWindow, host::win32::FromHwnd(ui_.form->Window()));
    } else {
      EXPECT_EQ(state.targetWindow, c.window);
    }
    EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  }
}

TEST_F(EnhancedTest, StatusTextsRotateOnTheRealTimerWhileTheProgramRuns) {
  // With a tick a second, a child of 3.5 seconds leaves room for ticks at about 1, 2 and 3
  // seconds, so three status texts are expected. The bounds of 2 and 4 below allow for a slow
  // start or a late pump.
  const EnhancedOutcome outcome = CallEnhanced(
      {.commandLine = ChildCommandLineFor(3500), .control = ui_.framedTextBox, .cycleSeconds = 1});

  EXPECT_EQ(outcome.result, host::kTrue);
  EXPECT_EQ(outcome.errorNumber, 0);
  const std::vector<std::wstring>& seen = framedTextBoxTexts_;
  // Stops the test here if it fails, because front(), back() and the range cut at both ends need
  // the entries. Four is "Initializing", two status texts and the end message.
  ASSERT_GE(seen.size(), 4u);
  EXPECT_EQ(seen.front(), L"Initializing");
  EXPECT_EQ(seen.back(), kEndMessage);
  // One tick a second, served at the pumps: texts 1, 2, 0, ... of the array, in turn.
  std::vector<std::wstring> statusTexts(seen.begin() + 1, seen.end() - 1);
  EXPECT_GE(statusTexts.size(), 2u);
  EXPECT_LE(statusTexts.size(), 4u);
  for (std::size_t i = 0; i < statusTexts.size(); ++i) {
    EXPECT_EQ(statusTexts[i], kStatusTexts[(i + 1) % 3]) << i;
  }
  // The timer is stopped: its id is no longer known to the system.
  EXPECT_EQ(::KillTimer(nullptr, CurrentModuleState().timerId), FALSE);
}

TEST_F(EnhancedTest, ExitCodeOfTheProgramComesBack) {
  // The helper supplies the command lines. Each is run to its end before the exit code is read,
  // since the next call replaces it.
  wine_test::ExpectEachExitCodeComesBack([this](const Text& commandLine) {
    const EnhancedOutcome outcome =
        CallEnhanced({.commandLine = commandLine, .control = ui_.textBox});
    EXPECT_EQ(outcome.result, host::kTrue) << host::Utf8FromText(outcome.errorText);
    return F_7_AB_1_RunholdEnhancedExitCode();
  });
  // Coming after runs that did leave an exit code, this also shows that a failed start does not
  // keep the old one.
  const EnhancedOutcome failed =
      CallEnhanced({.commandLine = u"Z:\\runheld\\missing\\program.exe", .control = ui_.textBox});
  EXPECT_EQ(failed.errorNumber, error::kLaunchFailed);
  EXPECT_TRUE(F_7_AB_1_RunholdEnhancedExitCode().IsEmpty()) << "a failed start has none";
}

// Runs on the test's own thread, dispatched by a pump while CallEnhanced has not yet returned. A
// timer repeats until it is killed, so it goes first and the cancel comes once.
void CALLBACK CancelEnhancedUnitOnce(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  F_7_AB_1_CancelRunholdEnhanced();
}

// The wait interval is only the longest wait: the status timer's ticks and the cancel
// (a timer of this thread) end a wait far shorter than a minute, and the child runs on.
TEST_F(EnhancedTest, WaitsThatWakeOnMessagesServeTicksAndCancelsAtOnce) {
  if (!wine_test::WakesOnMessages()) GTEST_SKIP() << "waits of a minute would outlast the child";
  // The name must be the one given on the child's command line below, as it ties these events to
  // that child.
  wine_test::ChildEvents child(L"enhanced_wake");
  EnhancedOutcome outcome{};
  {
    // 3.5 seconds falls between the third and the fourth tick, so the cancel does not compete with
    // a status text. The block ends the timer together with the call it is meant for.
    wine_test::ThreadTimer cancel(3500, &CancelEnhancedUnitOnce);
    outcome = CallEnhanced({.commandLine = ChildCommandLineFor(30000, L"enhanced_wake"),
                            .control = ui_.textBox,
                            .cycleSeconds = 1,
                            .waitMilliseconds = 60000});
  }
  // A cancel returns False as a failure does; the error number of 0 and the empty text tell the
  // two apart.
  EXPECT_EQ(outcome.result, host::kFalse);
  EXPECT_EQ(outcome.errorNumber, 0);
  EXPECT_EQ(outcome.errorText, u"");
  // "Initializing", then a text a second; no end message after a cancel.
  ASSERT_GE(textBoxTexts_.size(), 3u);
  EXPECT_EQ(textBoxTexts_.front(), L"Initializing");
  // "Initializing" is still entry 0 here, so the index needs no + 1: entry 1 is text 1, and entry
  // 3 is text 3 % 3 = 0.
  for (std::size_t i = 1; i < textBoxTexts_.size(); ++i) {
    EXPECT_EQ(textBoxTexts_[i], kStatusTexts[i % 3]) << i;
  }
  // Opened before Quit, while the child can still be found; an open handle can be waited on even
  // after its process has ended.
  host::win32::UniqueHandle running = wine_test::OpenOwnRunningChild();
  ASSERT_TRUE(running) << "the child ended with the wait";
  child.Quit();
  // Left alone, the child would run for some 26 seconds more, so an end within 10 is the work of
  // Quit.
  EXPECT_EQ(::WaitForSingleObject(running.get(), 10000), WAIT_OBJECT_0);
}

TEST_F(EnhancedTest, StartFailureEndsWithTheSystemsTextForItsError) {
  const Text commandLine = u"Z:\\runheld\\missing\\program.exe";
  const EnhancedOutcome outcome =
      CallEnhanced({.commandLine = commandLine, .control = ui_.textBox});

  EXPECT_EQ(outcome.result, host::kFalse);
  EXPECT_EQ(outcome.errorNumber, 12);
  // Stops short of the system error's number, which is the system's to choose; the rest is checked
  // against whatever number the text carries.
  const Text head = u"The Shell command failed with command line \"" + commandLine +
                    u"\"\r\nRun Error:         53\r\nError Description: File not found\r\n"
                    u"System Error:      ";
  // The positions below count from the end of the head, so they mean nothing unless it matches.
  ASSERT_EQ(outcome.errorText.compare(0, head.size(), head), 0)
      << host::Utf8FromText(outcome.errorText);
  std::size_t numberEnd = outcome.errorText.find(u"\r\n", head.size());
  ASSERT_NE(numberEnd, Text::npos);
  // If "3" and a line break follow the head, numberEnd is head.size() + 1 and the substring is
  // "3".
  std::int32_t systemError =
      std::stoi(host::Utf8FromText(outcome.errorText.substr(head.size(), numberEnd - head.size())));
  EXPECT_NE(systemError, 0);
  const Text systemText = host::SystemErrorText(wine_test::InstalledHost(), systemError);
  // Without this, a number the system has no text for would pass the comparison below with the
  // placeholder on both sides.
  EXPECT_NE(systemText, u"NO ERROR DESCRIPTION AVAILABLE");
  EXPECT_EQ(outcome.errorText.substr(numberEnd), u"\r\nError Description: " + systemText);

  EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  // KillTimer serves as a probe: it succeeds on a live timer, so FALSE means none is ticking under
  // the recorded id.
  EXPECT_EQ(::KillTimer(nullptr, CurrentModuleState().timerId), FALSE) << "the timer still runs";
  // The first text is written before the start is tried, and a failed start adds no end message.
  EXPECT_EQ(textBoxTexts_, std::vector<std::wstring>{L"Initializing"});
}

TEST_F(EnhancedTest, HiddenOrDestroyedTargetWindowIsRefused) {
  ::ShowWindow(ui_.textBox->Window(), SW_HIDE);
  // Gives a handle that is not null but names no window any more. It was created visible, so being
  // hidden is not what gets it refused.
  HWND destroyed = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP | WS_VISIBLE, 0, 0, 10, 10,
                                     nullptr, nullptr, nullptr, nullptr);
  ASSERT_NE(destroyed, nullptr);
  ::DestroyWindow(destroyed);
  struct Case {
    HWND window;
    std::int32_t errorNumber;
    Text errorText;
  };
  const Case cases[] = {
      {ui_.textBox->Window(), 6,
       u"The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a visible "
       u"window."},
      {destroyed, 5,
       u"The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a valid "
       u"window."},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.errorNumber);
    const EnhancedOutcome outcome = CallEnhanced(
        {.commandLine = ChildCommandLineFor(0), .window = host::win32::FromHwnd(c.window)});
    EXPECT_EQ(outcome.result, host::kFalse);
    EXPECT_EQ(outcome.errorNumber, c.errorNumber);
    EXPECT_EQ(outcome.errorText, c.errorText);
    EXPECT_EQ(wine_test::OpenOwnRunningChild().get(), nullptr) << "a program was started";
  }
  // The refusal comes before the first write: the hidden box did not even get "Initializing".
  EXPECT_TRUE(textBoxTexts_.empty());
}

}  // namespace
