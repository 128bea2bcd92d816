// Steps with the mouse held: the user in the middle of a drag, a press or a menu.
#pragma once

#include "Steps.h"

namespace e2e {

enum class HeldMode {
  TitleBar,          // the form held by its title bar and dragged
  CloseBox,          // the close box held down
  QuestionTitleBar,  // the open question held by its title bar and dragged
  Text1ContextMenu,  // Text1's context menu open
};
// Enters the mode and waits until the program's thread is in it.
Step EnterHeldMode(HeldMode mode);
// Lets go of a held left button, far from the form (nothing when none is held).
Step LetGoOfTheMouse();
// Also on the session's way out: never fails, tells whether the system took it.
bool ReleaseHeldButton(Session& session);

}  // namespace e2e
