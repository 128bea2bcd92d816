// A label: text that the user reads but cannot edit ("Caption").
#pragma once

#include <memory>

#include "forms/Control.h"

namespace forms {

struct LabelCreateArgs : ControlCreateArgs {
  host::Text caption;
};

class Label final : public Control {
 public:
  static std::shared_ptr<Label> Create(ControlContainer& container, const LabelCreateArgs& args);

  host::Text TypeName() const override { return u"Label"; }

 private:
  Label(ControlContainer& container, const LabelCreateArgs& args);
};

}  // namespace forms
