/*
 * Drives the form from another process, through window messages and the real mouse. WaitFor finds
 * the window, and the control methods then resolve a design name to a window anew on each call.
 * Actions that may open a modal box are posted, so the driver stays free to answer it; queries use
 * timeouts, so a hung form cannot block the driver for good.
 */
#include "RunheldForm.h"

#include "Mouse.h"
#include "Report.h"
#include "Waiting.h"
#include "WindowFinding.h"

namespace e2e {

// Copies unit by unit, which is enough because wchar_t on Windows is a UTF-16 unit too.
std::wstring Wide(std::u16string_view text) { return std::wstring(text.begin(), text.end()); }

RunheldForm RunheldForm::WaitFor(DWORD processId) {
  const std::wstring title = Wide(app::kFrmTestForm.caption);
  HWND found = nullptr;
  // The qualifier is needed: inside the class, WaitFor means the member.
  e2e::WaitFor(L"the form " + Quoted(title), [&] {
    for (HWND window : TopLevelWindows({.processId = processId, .className = L"RunheldForm"})) {
      if (TextOf(window) == title) {
        found = window;
        return true;
      }
    }
    return false;
  });
  return RunheldForm(found);
}

const app::ControlDesign& RunheldForm::Design(std::u16string_view name) {
  for (const app::ControlDesign& control : app::kFrmTestControls) {
    if (name == control.name) return control;
  }
  Fail(L"the form has no control " + Wide(name));
}

HWND RunheldForm::Control(std::u16string_view name) const {
  const app::ControlDesign& design = Design(name);
  // GetDlgItem searches direct children only, so a control in a container is looked up there. The
  // container itself must sit directly on the form.
  HWND container = design.container == nullptr
                       ? window_
                       : ::GetDlgItem(window_, app::ControlWindowId(Design(design.container)));
  HWND control =
      container == nullptr ? nullptr : ::GetDlgItem(container, app::ControlWindowId(design));
  Check(control != nullptr, L"no window for the control " + Wide(name));
  return control;
}

std::wstring RunheldForm::Text(std::u16string_view name) const { return TextOf(Control(name)); }

bool RunheldForm::IsEnabled(std::u16string_view name) const {
  return ::IsWindowEnabled(Control(name)) != FALSE;
}

bool RunheldForm::IsChecked(std::u16string_view name) const {
  // Stays 0, which reads as not checked, if the button does not answer in time.
  DWORD_PTR state = 0;
  ::SendMessageTimeoutW(Control(name), BM_GETCHECK, 0, 0, SMTO_ABORTIFHUNG, 5000, &state);
  return state == BST_CHECKED;
}

HWND RunheldForm::FocusedWindow() const {
  // GetFocus would tell only about the driver's own thread, so the form's thread is asked for its
  // state.
  GUITHREADINFO info{};
  info.cbSize = sizeof(info);
  if (!::GetGUIThreadInfo(::GetWindowThreadProcessId(window_, nullptr), &info)) return nullptr;
  return info.hwndFocus;
}

void RunheldForm::Click(std::u16string_view name) const {
  ::PostMessageW(Control(name), BM_CLICK, 0, 0);
}

void RunheldForm::PressCloseBox() const { ::PostMessageW(window_, WM_SYSCOMMAND, SC_CLOSE, 0); }

void RunheldForm::ClickCloseBox() const { LeftClickAt(CloseBoxPoint()); }

// Scans the title bar by hit test from the right to find both edges of the close box. With the bar
// ending at 500 and the box on pixels 480 to 495, right stops at 495, left at 480, and the target
// is x = 487.
POINT RunheldForm::CloseBoxPoint() const {
  TITLEBARINFO titleBar{};
  titleBar.cbSize = sizeof(titleBar);
  Check(::GetTitleBarInfo(window_, &titleBar) != FALSE, L"the form's title bar cannot be read");
  const RECT& bar = titleBar.rcTitleBar;
  const int middle = (bar.top + bar.bottom) / 2;
  // The close box is at the right end of the title bar: the window itself says where.
  auto isCloseBox = [&](int x) {
    DWORD_PTR hit = HTNOWHERE;
    ::SendMessageTimeoutW(window_, WM_NCHITTEST, 0, MAKELPARAM(x, middle), SMTO_ABORTIFHUNG, 5000,
                          &hit);
    return hit == HTCLOSE;
  };
  // The right edge of a RECT lies just outside it.
  int right = bar.right - 1;
  while (right > bar.left && !isCloseBox(right)) --right;
  int left = right;
  while (left > bar.left && isCloseBox(left - 1)) --left;
  // The scan reached the left end without a hit.
  if (right <= bar.left) Fail(L"the form shows no close box");
  const POINT target{(left + right) / 2, middle};
  // Never click into another window that covers the form there.
  Check(::GetAncestor(::WindowFromPoint(target), GA_ROOT) == window_,
        L"another window covers the form's close box");
  return target;
}

void RunheldForm::PostCloseFromOutside() const { ::PostMessageW(window_, WM_CLOSE, 0, 0); }

void RunheldForm::SendWithoutWaiting(UINT message, WPARAM wParam) const {
  // For a window of another thread, SendNotifyMessageW returns at once, so success means sent, not
  // handled.
  Check(::SendNotifyMessageW(window_, message, wParam, 0) != FALSE,
        L"the message could not be sent to the form");
}

bool RunheldForm::SendSessionEnd(bool ending) const {
  constexpr UINT kAnswerMs = 30000;
  DWORD_PTR agreed = FALSE;
  // The return value tells whether an answer came; the answer itself is in agreed, so a refusal is
  // not a failure here.
  Check(::SendMessageTimeoutW(window_, WM_QUERYENDSESSION, 0, 0, SMTO_NORMAL, kAnswerMs, &agreed) !=
            0,
        L"the form did not answer WM_QUERYENDSESSION");
  DWORD_PTR ignored = 0;
  // Sent whatever the form answered: ending alone decides what it is told, and the caller compares
  // that with the returned agreement.
  Check(::SendMessageTimeoutW(window_, WM_ENDSESSION, ending ? TRUE : FALSE, 0, SMTO_NORMAL,
                              kAnswerMs, &ignored) != 0,
        L"the form did not answer WM_ENDSESSION");
  return agreed != FALSE;
}

void RunheldForm::SendSessionEndUnasked() const {
  constexpr UINT kAnswerMs = 30000;
  DWORD_PTR ignored = 0;
  Check(
      ::SendMessageTimeoutW(window_, WM_ENDSESSION, TRUE, 0, SMTO_NORMAL, kAnswerMs, &ignored) != 0,
      L"the form did not answer WM_ENDSESSION");
}

void RunheldForm::PostQuitToItsThread() const {
  const DWORD thread = ::GetWindowThreadProcessId(window_, nullptr);
  // The thread id is 0 when the window no longer exists.
  Check(thread != 0 && ::PostThreadMessageW(thread, WM_QUIT, 0, 0) != FALSE,
        L"WM_QUIT could not be posted to the form's thread");
}

}  // namespace e2e
