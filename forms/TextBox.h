// A one-line, editable text box ("Text", "hWnd"). It has no "Caption".
#pragma once

#include <functional>
#include <memory>

#include "forms/Control.h"

namespace forms {

struct TextBoxCreateArgs : ControlCreateArgs {
  host::Text text;
  // Whenever the content changes, by the user or by code.
  std::function<void()> onChange;
};

class TextBox final : public Control {
 public:
  static std::shared_ptr<TextBox> Create(ControlContainer& container, TextBoxCreateArgs args);

  host::Text TypeName() const override { return u"TextBox"; }

 protected:
  void OnCommand(WORD notification) override;

 private:
  TextBox(ControlContainer& container, TextBoxCreateArgs args);

  std::function<void()> onChange_;
};

}  // namespace forms
