// A user in the middle of something with the mouse: holding the form (or its question)
// by the title bar, holding the close box down, or with Text1's context menu open. The
// program's thread then runs one of the system's own loops, which a close from outside
// must not leave waiting.
#include "HeldModeSteps.h"

#include <string>

#include "MessageBoxes.h"
#include "Mouse.h"
#include "Notepad.h"
#include "Report.h"
#include "Waiting.h"
#include "WindowFinding.h"

namespace e2e {
namespace {

// How far a drag moves the window: enough for the system to call it a move.
constexpr LONG kDragPixels = 12;

GUITHREADINFO GuiStateOf(HWND window) {
  GUITHREADINFO state{};
  state.cbSize = sizeof(state);
  if (::GetGUIThreadInfo(::GetWindowThreadProcessId(window, nullptr), &state) == FALSE) return {};
  return state;
}

// A point of the window's title bar where it says the caption is (no button, no icon).
POINT TitleBarPoint(HWND window) {
  TITLEBARINFO titleBar{};
  titleBar.cbSize = sizeof(titleBar);
  Check(::GetTitleBarInfo(window, &titleBar) != FALSE, L"a title bar cannot be read");
  const RECT& bar = titleBar.rcTitleBar;
  const int middle = (bar.top + bar.bottom) / 2;
  for (int x = (bar.left + bar.right) / 2; x > bar.left; --x) {
    DWORD_PTR hit = HTNOWHERE;
    ::SendMessageTimeoutW(window, WM_NCHITTEST, 0, MAKELPARAM(x, middle), SMTO_ABORTIFHUNG, 5000,
                          &hit);
    if (hit == HTCAPTION) return {x, middle};
  }
  Fail(L"the title bar has no caption to hold");
}

// What the window's thread was in when a drag did not start, for the failure's text.
std::wstring ThreadStateOf(HWND window, const RECT& placeBefore) {
  const GUITHREADINFO state = GuiStateOf(window);
  RECT place{};
  ::GetWindowRect(window, &place);
  const HWND front = ::GetForegroundWindow();
  const auto whether = [](bool yes) { return std::wstring(yes ? L"yes" : L"no"); };
  return L"flags " + std::to_wstring(state.flags) + L", active " +
         whether(state.hwndActive == window) + L", capture " +
         whether(state.hwndCapture == window) + L", in front: " + ClassOf(front) + L" \"" +
         TextOf(front) + L"\", moved by " + std::to_wstring(place.left - placeBefore.left) + L"," +
         std::to_wstring(place.top - placeBefore.top);
}

void HoldTitleBarAndDrag(Session& session, HWND window, const std::wstring& whose) {
  const POINT grip = TitleBarPoint(window);
  Check(::GetAncestor(::WindowFromPoint(grip), GA_ROOT) == window,
        L"another window covers " + whose + L"'s title bar");
  RECT placeBefore{};
  ::GetWindowRect(window, &placeBefore);
  LeftDownAt(grip);
  session.leftButtonHeld = true;
  MoveMouseTo({grip.x + kDragPixels, grip.y + kDragPixels});
  const bool moving = PollUntil([&] {
    const GUITHREADINFO state = GuiStateOf(window);
    return (state.flags & GUI_INMOVESIZE) != 0 && state.hwndMoveSize == window;
  });
  if (!moving) {
    Fail(L"timed out waiting for " + whose + L" to move with the mouse (" +
         ThreadStateOf(window, placeBefore) + L")");
  }
  Say(L"holding " + whose + L" by its title bar, dragged " + std::to_wstring(kDragPixels) + L" px");
}

// The mouse acts on the window in front, once the system has put it there (a Notepad
// just started or moved can still be taking the front).
void BringToFront(HWND window, const std::wstring& whose) {
  ::SetForegroundWindow(window);
  WaitFor(whose + L" in front", [&] { return ::GetForegroundWindow() == window; });
}

// The program's box on the screen now, which a scenario has seen already.
HWND ShownBoxOf(DWORD program) {
  for (HWND box : MessageBoxesOf(program)) {
    if (IsShownMessageBox(box)) return box;
  }
  Fail(L"no box of the program is on the screen");
}

}  // namespace

Step EnterHeldMode(HeldMode mode) {
  return [mode](Session& session) {
    const RunheldForm& form = session.Form();
    // The mouse acts on what is on top where it points.
    MoveNotepadsBeside(session.notepads, form.Window());
    switch (mode) {
      case HeldMode::TitleBar:
        BringToFront(form.Window(), L"the form");
        HoldTitleBarAndDrag(session, form.Window(), L"the form");
        break;
      case HeldMode::CloseBox: {
        BringToFront(form.Window(), L"the form");
        LeftDownAt(form.CloseBoxPoint());
        session.leftButtonHeld = true;
        WaitFor(L"the close box to be held",
                [&] { return GuiStateOf(form.Window()).hwndCapture == form.Window(); });
        Say(L"holding the close box down");
        break;
      }
      case HeldMode::QuestionTitleBar: {
        const HWND question = ShownBoxOf(session.ProgramId());
        BringToFront(question, L"the question");
        HoldTitleBarAndDrag(session, question, L"the question");
        break;
      }
      case HeldMode::Text1ContextMenu: {
        BringToFront(form.Window(), L"the form");
        RECT box{};
        ::GetWindowRect(form.Control(u"Text1"), &box);
        RightClickAt({(box.left + box.right) / 2, (box.top + box.bottom) / 2});
        // A menu is a window of the system's menu class, shown by the program's thread.
        WaitFor(L"Text1's context menu", [&] {
          return !TopLevelWindows({.processId = session.ProgramId(), .className = L"#32768"})
                      .empty();
        });
        Say(L"Text1's context menu is open");
        break;
      }
    }
  };
}

Step LetGoOfTheMouse() {
  return [](Session& session) {
    if (!session.leftButtonHeld) return;
    Check(ReleaseHeldButton(session), L"the button release was not taken");
    Say(L"let go of the mouse button, away from where it was pressed");
  };
}

bool ReleaseHeldButton(Session& session) {
  session.leftButtonHeld = false;
  // Far from the form's title bar, where a release presses nothing.
  return TryLeftUpAt({::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2});
}

}  // namespace e2e
