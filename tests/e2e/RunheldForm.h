// The program's form as the driver sees it from outside: found by its title, each
// control found by its window id under its container, as the design table places it.
#pragma once

#include <windows.h>

#include <string>
#include <string_view>

#include "app/frmtest/frmTestDesign.h"

namespace e2e {

class RunheldForm {
 public:
  // The form of `processId`, once it is on the screen.
  static RunheldForm WaitFor(DWORD processId);

  HWND Window() const { return window_; }
  bool Exists() const { return ::IsWindow(window_) != FALSE; }

  static const app::ControlDesign& Design(std::u16string_view name);
  HWND Control(std::u16string_view name) const;

  std::wstring Text(std::u16string_view name) const;
  bool IsEnabled(std::u16string_view name) const;
  bool IsChecked(std::u16string_view name) const;  // option buttons
  // The control that has the keyboard focus in the form's thread, or null.
  HWND FocusedWindow() const;

  // A click on a button as the mouse gives it (BM_CLICK posted to the button).
  void Click(std::u16string_view name) const;
  // The close box: the same message the title bar's button and Alt+F4 send.
  void PressCloseBox() const;
  // The close box, clicked with the real mouse.
  void ClickCloseBox() const;
  // The middle of the close box on the screen, checked to be the form's there.
  POINT CloseBoxPoint() const;
  // A close request from another program, posted as a task manager does.
  void PostCloseFromOutside() const;
  // `message` sent rather than posted, so the program handles it inside whatever loop
  // it waits in (GetMessage, a message box); the driver does not wait for the answer.
  void SendWithoutWaiting(UINT message, WPARAM wParam) const;
  // The session end as the system delivers it: WM_QUERYENDSESSION, then WM_ENDSESSION
  // with `ending` (FALSE: another program called the session end off). True when the
  // form agreed to the end.
  bool SendSessionEnd(bool ending) const;
  // WM_ENDSESSION(TRUE) alone, with no query before it, as another program can send it.
  void SendSessionEndUnasked() const;
  // WM_QUIT posted to the thread of the form (PostThreadMessage), as another program can.
  void PostQuitToItsThread() const;

 private:
  explicit RunheldForm(HWND window) : window_(window) {}
  HWND window_;
};

std::wstring Wide(std::u16string_view text);

}  // namespace e2e
