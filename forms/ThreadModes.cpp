#include "forms/ThreadModes.h"

namespace forms {

void EndThreadModes(HWND form) {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  // A title-bar move (GUI_INMOVESIZE) and a held close box both track the mouse with
  // the capture set, in a loop that ends only at a left button's release or, when
  // moving, Escape: releasing the capture alone leaves either waiting.
  const bool tracksTheMouse =
      ::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) != FALSE && thread.hwndCapture != nullptr;
  if (form != nullptr) ::SendMessageW(form, WM_CANCELMODE, 0, 0);
  ::EndMenu();
  ::ReleaseCapture();
  // A thread message: the tracking loops take any window's mouse message, while no
  // window gets this one if no loop runs.
  if (tracksTheMouse) ::PostThreadMessageW(::GetCurrentThreadId(), WM_LBUTTONUP, 0, 0);
}

}  // namespace forms
