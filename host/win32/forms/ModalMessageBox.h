// Message boxes of the program: modal to its form while the form is open (the form
// cannot be used until the box is answered), ownerless and modal to the thread once the
// form is gone, so a command that finishes after the form closed still shows its box.
#pragma once

#include <windows.h>

namespace host::win32::forms {

// `buttons` is MB_OK or MB_YESNO; never an icon. Gives the button pressed (IDOK, ...).
int ShowModalMessageBox(const wchar_t* prompt, const wchar_t* caption, UINT buttons);

}  // namespace host::win32::forms
