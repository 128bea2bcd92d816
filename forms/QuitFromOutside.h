// This program never posts WM_QUIT: its loops end when the form has gone and no handler
// runs. A quit that another program posts to our thread (PostThreadMessage) would end
// whichever loop takes it, a message box's included (its answer lost), and the pending
// quit would end every box after it. While a QuitFromOutside lives, such a quit is
// taken as what it means, a close from outside: every loaded form is sent WM_CLOSE, and
// the quit itself is dropped, so the waits end, their boxes are shown and answered,
// and the program ends as after any other close.
#pragma once

#include "host/win32/UniqueHandle.h"

namespace forms {

class QuitFromOutside {
 public:
  // Watches the messages that the calling thread's loops take, every modal loop's too.
  QuitFromOutside();

 private:
  host::win32::UniqueHook hook_;
};

}  // namespace forms
