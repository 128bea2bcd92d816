// An option button ("Caption", "Value"). The option buttons of one container form a
// group: exactly one is selected, and selecting one clears the others. `onClick` runs
// when a button becomes the selected one, by the mouse, the keyboard or code, with its
// Value already True; the button that loses the selection raises nothing.
#pragma once

#include <functional>
#include <memory>

#include "forms/Control.h"

namespace forms {

struct OptionButtonCreateArgs : ControlCreateArgs {
  host::Text caption;
  bool selected = false;
  // The first option button of its container: starts the group for arrow keys.
  bool firstOfGroup = false;
  std::function<void()> onClick;
};

class OptionButton final : public Control {
 public:
  static std::shared_ptr<OptionButton> Create(ControlContainer& container,
                                              OptionButtonCreateArgs args);

  host::Text TypeName() const override { return u"OptionButton"; }

 protected:
  std::optional<host::Variant> GetKindProperty(const host::Text& name) override;
  bool SetKindProperty(const host::Text& name, const host::Variant& value) override;
  void OnCommand(WORD notification) override;
  // Without a theme, a disabled button's caption in the scheme's disabled-text colour.
  std::optional<LRESULT> OnNotify(const NMHDR& notification) override;

 private:
  OptionButton(ControlContainer& container, OptionButtonCreateArgs args);
  // Makes this the group's selected button and raises Click, unless it already was.
  void Select();
  // Check mark and tab stop: Tab enters a group at its selected button only.
  void ShowSelected(bool selected);

  bool selected_ = false;
  std::function<void()> onClick_;
};

}  // namespace forms
