/*
 * Shows a message box whose modality depends on whether there is an owner window.
 */
#include "host/win32/forms/ModalMessageBox.h"

#include "host/win32/forms/Form.h"

namespace host::win32::forms {

int ShowModalMessageBox(const wchar_t* prompt, const wchar_t* caption, UINT buttons) {
  HWND owner = WindowForModalBoxes();
  // Without an owner MB_APPLMODAL would disable no window; MB_TASKMODAL disables the thread's
  // top-level ones.
  UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
  return ::MessageBoxW(owner, prompt, caption, buttons | modality);
}

}  // namespace host::win32::forms
