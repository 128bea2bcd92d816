/*
 * Offers keystrokes to dialog navigation when their window belongs to a form.
 */
#include "host/win32/forms/MessageRouting.h"

#include "host/win32/forms/Form.h"

namespace host::win32::forms {

bool RouteKeyboardNavigation(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  if (message.hwnd == nullptr) return false;
  // The keystroke's window may be a control nested in a frame, so the form is looked for at the
  // root.
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  if (root == nullptr || !IsFormWindow(root)) return false;
  return ::IsDialogMessageW(root, &message) != FALSE;
}

}  // namespace host::win32::forms
