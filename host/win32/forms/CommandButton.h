// A command button ("Caption"). `onClick` runs when it is pressed: a mouse click, Space,
// or Enter while it has the focus, however the focus came there.
//
// It draws itself. The system's push button centres its caption on the whole button
// and clips it to the focus rectangle, so a caption that only just fits loses letters
// when the button has the focus ("Shell To Notepad" showed as "Shell To Notepac" at
// 96 DPI). This one lays the caption out inside the focus rectangle, on as many lines
// as it needs, as the forms run time's command buttons wrap theirs.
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
  bool OnDrawItem(const DRAWITEMSTRUCT& item) override;
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) override;

 private:
  CommandButton(ControlContainer& container, CommandButtonCreateArgs args);
  void DrawCaption(HDC dc, const RECT& room, bool pushed, bool disabled) const;

  std::function<void()> onClick_;
};

}  // namespace host::win32::forms
