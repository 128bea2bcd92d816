#include "forms/ThreadModes.h"

namespace forms {

void EndThreadModes() {
  GUITHREADINFO thread{};
  thread.cbSize = sizeof(thread);
  // A title-bar move (GUI_INMOVESIZE) and a held close box both track the mouse with
  // the capture set, in a loop that ends only at a left button's release or, when
  // moving, Escape: releasing the capture alone leaves either waiting.
  const bool tracksTheMouse =
      ::GetGUIThreadInfo(::GetCurrentThreadId(), &thread) != FALSE && thread.hwndCapture != nullptr;
  // No WM_CANCELMODE to the form: the system answers it by ending the form's own menu
  // and releasing the capture the form holds, which EndMenu (any menu of the thread, a
  // control's too) and ReleaseCapture do for every window; no window of ours keeps a
  // mode of its own, and none of the system's loops ends on it.
  ::EndMenu();
  ::ReleaseCapture();
  // A thread message: the tracking loops take any window's mouse message, while no
  // window gets this one if no loop runs.
  if (tracksTheMouse) ::PostThreadMessageW(::GetCurrentThreadId(), WM_LBUTTONUP, 0, 0);
}

}  // namespace forms
