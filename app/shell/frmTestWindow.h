// The test form on real windows: built from its design table, with its events wired to
// the platform-free handlers of app::frmTest. Nothing here decides what the form does.
#pragma once

#include <memory>

#include "app/frmtest/frmTestHandlers.h"
#include "forms/Form.h"

namespace app::shell {

class frmTestWindow {
 public:
  // Creates the form and its controls, hidden.
  frmTestWindow();
  frmTestWindow(const frmTestWindow&) = delete;
  frmTestWindow& operator=(const frmTestWindow&) = delete;

  void Show();
  bool IsLoaded() const { return form_->IsLoaded(); }
  // Null once the form is unloaded.
  HWND FormWindow() const { return form_->Window(); }

  // Where the controls' events go; filled once every control exists. The handlers hold
  // the controls, so the controls' events reach the slot only through a weak reference:
  // the window owns it alone, and its handlers and controls go with the window.
  struct HandlerSlot {
    std::shared_ptr<frmTest> handlers;
  };

 private:
  std::shared_ptr<HandlerSlot> slot_;
  std::shared_ptr<forms::Form> form_;
};

}  // namespace app::shell
