// A command button ("Caption"). `onClick` runs when it is pressed: a mouse click, Space,
// or Enter while it has the focus.
#pragma once

#include <functional>
#include <memory>

#include "host/win32/forms/Control.h"

namespace host::win32::forms {

struct CommandButtonCreateArgs : ControlCreateArgs {
  Text caption;
  std::function<void()> onClick;
};

class CommandButton final : public Control {
 public:
  static std::shared_ptr<CommandButton> Create(ControlContainer& container,
                                               CommandButtonCreateArgs args);

  Text TypeName() const override { return u"CommandButton"; }

 protected:
  void OnCommand(WORD notification) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CommandButton(ControlContainer& container, CommandButtonCreateArgs args);

  std::function<void()> onClick_;
};

}  // namespace host::win32::forms
