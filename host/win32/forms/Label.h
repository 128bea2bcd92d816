// A label: text that the user reads but cannot edit ("Caption").
#pragma once

#include <memory>

#include "host/win32/forms/Control.h"

namespace host::win32::forms {

struct LabelCreateArgs : ControlCreateArgs {
  Text caption;
};

class Label final : public Control {
 public:
  static std::shared_ptr<Label> Create(ControlContainer& container, const LabelCreateArgs& args);

  Text TypeName() const override { return u"Label"; }

 private:
  Label(ControlContainer& container, const LabelCreateArgs& args);
};

}  // namespace host::win32::forms
