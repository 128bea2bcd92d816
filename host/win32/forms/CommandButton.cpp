#include "host/win32/forms/CommandButton.h"

#include "host/win32/forms/EventHandlers.h"

namespace host::win32::forms {
namespace {

constexpr ControlWindowClass kCommandButtonWindow{L"BUTTON", BS_PUSHBUTTON | WS_TABSTOP | WS_GROUP,
                                                  0, u"Caption"};

}  // namespace

std::shared_ptr<CommandButton> CommandButton::Create(ControlContainer& container,
                                                     CommandButtonCreateArgs args) {
  return Adopted(container, new CommandButton(container, std::move(args)));
}

CommandButton::CommandButton(ControlContainer& container, CommandButtonCreateArgs args)
    : Control(container, kCommandButtonWindow, args.caption, args),
      onClick_(std::move(args.onClick)) {}

void CommandButton::OnCommand(WORD notification) {
  if (notification == BN_CLICKED) RaiseEvent(onClick_);
}

LRESULT CommandButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // The focused button is the default one, as in a dialog: keyboard navigation then
  // presses it on Enter, and it is drawn with the default button's border.
  if (message == WM_SETFOCUS || message == WM_KILLFOCUS) {
    DWORD style = message == WM_SETFOCUS ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
    ::SendMessageW(Window(), BM_SETSTYLE, style, TRUE);
  }
  return CallSystemProc(message, wParam, lParam);
}

}  // namespace host::win32::forms
