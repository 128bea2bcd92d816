// A command button ("Caption"). `onClick` runs when it is pressed: a mouse click (a quick
// second one too), Space, or Enter while it has the focus, however the focus came there.
//
// The system's push button, so it has the user's theme (its face, hot and pressed
// states) and high-contrast colours. It is the default button while it has the focus,
// as in a dialog. Only the caption and the focus rectangle around it are ours, drawn
// through the button's custom-draw notification once the system has drawn the face: the
// system lays a caption that just fits out to the edges of its focus rectangle ("Shell
// To Notepad" at 96 DPI, themed or not), whose dotted line then runs through the last
// letter. Ours goes inside the rectangle, a character's width clear of its sides at
// every DPI, on as many lines as it needs.
#pragma once

#include <functional>
#include <memory>
#include <optional>

#include "forms/Control.h"
// Needs windows.h first.
#include <commctrl.h>

namespace forms {

struct CommandButtonCreateArgs : ControlCreateArgs {
  host::Text caption;
  std::function<void()> onClick;
};

class CommandButton final : public Control {
 public:
  static std::shared_ptr<CommandButton> Create(ControlContainer& container,
                                               CommandButtonCreateArgs args);

  host::Text TypeName() const override { return u"CommandButton"; }

 protected:
  void OnCommand(WORD notification) override;
  std::optional<LRESULT> OnNotify(const NMHDR& notification) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CommandButton(ControlContainer& container, CommandButtonCreateArgs args);
  void ShowAsDefault(bool isDefault);
  void DrawCaptionAndFocus(const NMCUSTOMDRAW& draw) const;

  std::function<void()> onClick_;
};

}  // namespace forms
