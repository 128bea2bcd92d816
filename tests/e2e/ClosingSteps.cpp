// The ways a user (or the system) closes the form, and what follows.
#include <algorithm>

#include "FormTexts.h"
#include "Keyboard.h"
#include "MessageBoxes.h"
#include "Notepad.h"
#include "Report.h"
#include "Steps.h"
#include "Waiting.h"
#include "WindowFinding.h"

namespace e2e {
namespace {

// Longest wait for wineboot to finish, one minute. Running past it does not fail by itself; the
// Check after the poll does that.
constexpr DWORD kSessionEndMs = 60000;

// Starts wineboot, then lets the poll's condition do two jobs: every pass notes the boxes on
// screen and then reports whether wineboot has ended. The titles are judged only afterwards, so a
// question box fails the scenario even if it vanished during the session end.
void RunSessionEnd(Session& session) {
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  OwnedProcess wineboot =
      OwnedProcess::Start(std::wstring(system) + L"\\wineboot.exe", L"--end-session");
  // A session end asks nothing: note every box the program shows meanwhile.
  std::vector<std::wstring> titles;
  const DWORD program = session.ProgramId();
  PollUntil(
      [&] {
        for (HWND box : MessageBoxesOf(program)) {
          if (!IsShownMessageBox(box)) continue;
          std::wstring title = TextOf(box);
          // A box whose program is being ended may no longer answer: it reads as "".
          if (!title.empty() && std::find(titles.begin(), titles.end(), title) == titles.end()) {
            // The same box is usually met on many passes, so a title is kept only once.
            titles.push_back(title);
          }
        }
        return wineboot.HasEnded();
      },
      kSessionEndMs);
  Check(wineboot.HasEnded(), L"wineboot --end-session did not finish");
  // Any box is reported, but only the two question titles fail the step: a result box may well
  // show while the waits are being cancelled.
  for (const std::wstring& title : titles) {
    Say(L"during the session end a box titled " + Quoted(title) + L" showed");
    Check(title != texts::kEnhancedQuestionTitle && title != texts::kSimpleQuestionTitle,
          L"the session end asked a question");
  }
}

}  // namespace

// The step only sets the closing off; whether the form goes, stays or asks is for the Expect steps
// after it to find out. `way` is captured by value because the step runs long after this call has
// returned.
Step CloseForm(CloseWay way) {
  return [way](Session& session) {
    const RunheldForm& form = session.Form();
    switch (way) {
      case CloseWay::CloseBox:
        Say(L"close the form with its close box");
        form.PressCloseBox();
        break;
      case CloseWay::CloseBoxByMouse:
        Say(L"click the form's close box with the mouse");
        // A real click lands on whatever window is on top at that point, so the Notepads must be
        // out of the way first.
        MoveNotepadsBeside(session.notepads, form.Window());
        form.ClickCloseBox();
        break;
      case CloseWay::CloseButton:
        Say(L"click \"Close\"");
        form.Click(u"btnClose");
        break;
      case CloseWay::FromOutside:
        Say(L"close the form from outside (WM_CLOSE)");
        form.PostCloseFromOutside();
        break;
      case CloseWay::SentClose:
        Say(L"send the form WM_CLOSE from outside");
        // Unlike the posted close above, a sent message does not pass through the thread's queue
        // of posted messages. Not waiting for the reply lets the scenario go on to answer boxes
        // that the close brings up.
        form.SendWithoutWaiting(WM_CLOSE, 0);
        break;
      case CloseWay::SentSysClose:
        Say(L"send the form WM_SYSCOMMAND SC_CLOSE from outside");
        form.SendWithoutWaiting(WM_SYSCOMMAND, SC_CLOSE);
        break;
      case CloseWay::AltF4:
        Say(L"bring the form to the front and press Alt+F4");
        // Keys go to whatever window is in front: never type into anything but the form.
        ::SetForegroundWindow(form.Window());
        // SetForegroundWindow can be refused or take effect late, so its success is seen only by
        // asking which window is in front.
        WaitFor(L"the form in front", [&] { return ::GetForegroundWindow() == form.Window(); });
        PressAltKey(VK_F4);
        break;
      case CloseWay::SessionEnd:
        Say(L"end the session (wineboot --end-session)");
        RunSessionEnd(session);
        break;
      case CloseWay::SessionEndSent:
      case CloseWay::SessionEndCalledOff: {
        // Both cases send the same pair of messages and differ only in this flag: true for
        // SessionEndSent, false for SessionEndCalledOff.
        const bool ending = way == CloseWay::SessionEndSent;
        Say(ending ? L"send WM_QUERYENDSESSION, then WM_ENDSESSION(TRUE)"
                   : L"send WM_QUERYENDSESSION, then WM_ENDSESSION(FALSE): the end is called off");
        Check(form.SendSessionEnd(ending), L"the form refused the session end");
        break;
      }
      case CloseWay::SessionEndUnasked:
        Say(L"send WM_ENDSESSION(TRUE) with no WM_QUERYENDSESSION before it");
        form.SendSessionEndUnasked();
        break;
      case CloseWay::QuitFromOutside:
        Say(L"post WM_QUIT to the form's thread from outside (PostThreadMessage)");
        form.PostQuitToItsThread();
        break;
    }
  };
}

// Looks once, at this moment; ExpectFormStaysOpen watches for a while instead.
Step ExpectFormOpen() {
  return [](Session& session) {
    Check(session.Form().Exists() && ::IsWindowVisible(session.Form().Window()),
          L"the form has closed");
    Say(L"the form is still open");
  };
}

Step ExpectFormStaysOpen() {
  return [](Session& session) {
    constexpr DWORD kGraceMs = 1000;
    // The poll waits for the opposite of what is wanted: true means the form vanished within the
    // second. A passing step therefore takes the full 1000 ms.
    Check(!PollUntil([&] { return !session.Form().Exists(); }, kGraceMs),
          L"the form closed though it takes no input");
    Say(L"the form stays open");
  };
}

Step ExpectFormGoneProgramRunning() {
  return [](Session& session) {
    // The form has to be gone first, otherwise a program that is still running would prove
    // nothing.
    WaitFor(L"the form to close", [&] { return !session.Form().Exists(); });
    Check(!session.program->HasEnded(), L"the program ended while a command still waited");
    Say(L"the form closed; the program still runs");
  };
}

// Waits for the form and then for the program, so a timeout names the one that hung. The exit code
// is always reported, but only ProgramEnd::ByItself demands that it be 0.
Step ExpectProgramEnds(ProgramEnd how) {
  return [how](Session& session) {
    WaitFor(L"the form to close", [&] { return !session.Form().Exists(); });
    WaitFor(L"the program to end", [&] { return session.program->HasEnded(); });
    const DWORD exitCode = session.program->ExitCode().value_or(0);
    Say(L"the form closed and the program ended, exit code " + std::to_wstring(exitCode));
    if (how == ProgramEnd::ByItself) Check(exitCode == 0, L"the program did not end cleanly");
  };
}

}  // namespace e2e
