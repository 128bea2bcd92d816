// A one-line, editable text box ("Text", "hWnd"). It has no "Caption".
#pragma once

#include <functional>
#include <memory>

#include "host/win32/forms/Control.h"

namespace host::win32::forms {

struct TextBoxCreateArgs : ControlCreateArgs {
  Text text;
  // Whenever the content changes, by the user or by code.
  std::function<void()> onChange;
};

class TextBox final : public Control {
 public:
  static std::shared_ptr<TextBox> Create(ControlContainer& container, TextBoxCreateArgs args);

  Text TypeName() const override { return u"TextBox"; }

 protected:
  std::optional<Variant> GetKindProperty(const Text& name) override;
  bool SetKindProperty(const Text& name, const Variant& value) override;
  void OnCommand(WORD notification) override;

 private:
  TextBox(ControlContainer& container, TextBoxCreateArgs args);

  std::function<void()> onChange_;
};

}  // namespace host::win32::forms
