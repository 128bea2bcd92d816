// The windows of our loaded forms, which the form keeps and the message loop, the box
// owner and the close from outside read. A file of its own so that none of those needs
// the form, and the form and the message loop do not include each other.
#pragma once

#include <windows.h>

namespace forms {

// The window class of every form.
inline constexpr wchar_t kFormWindowClass[] = L"RunheldForm";

// A form's window from its creation to its WM_NCDESTROY.
void RememberFormWindow(HWND window);
void ForgetFormWindow(HWND window);

// True for the window of one of our forms (dialog-style keyboard navigation applies).
bool IsFormWindow(HWND window);

// A close from outside the program for every loaded form, posted as another program
// posts one.
void PostCloseToEveryForm();

// The form that message boxes are modal to: the active form, else the first visible
// one; null when no form is open.
HWND WindowForModalBoxes();

}  // namespace forms
