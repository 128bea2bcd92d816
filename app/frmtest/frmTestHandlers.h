// The test form's event handlers. Platform-free: they reach the form's controls only
// through the object model (properties by name), the launchers and host::Current(), so
// the same code runs on real windows and on the fake host's controls.
#pragma once

#include <cstdint>
#include <functional>

#include "host/Boolean.h"
#include "host/Object.h"

namespace app {

class frmTest {
 public:
  // The controls that the handlers read or write.
  struct Controls {
    host::ObjectRef Text1;
    host::ObjectRef optSimple;
    host::ObjectRef optEnhanced;
    host::ObjectRef fraPassByOptions;
    host::ObjectRef optDisplayByControl;
    host::ObjectRef optDisplayByHWnd;
  };

  // What the handlers ask of the form itself.
  struct Form {
    // Unloads the form as the program's own code does (QueryUnload with reason 1 first,
    // which may keep it).
    std::function<void()> unload;
    // False once the form has been unloaded, which a close from outside can do while a
    // handler waits for an answer.
    std::function<bool()> isLoaded;
  };

  frmTest(Controls controls, Form form);

  void btnClose_Click();
  void btnShellToNotepad_Click();
  void optEnhanced_Click();
  void optSimple_Click();
  void Form_QueryUnload(host::Boolean& cancelUnload, std::int16_t unloadReason);

 private:
  Controls controls_;
  Form form_;
};

}  // namespace app
