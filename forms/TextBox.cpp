/*
 * Wraps the system's edit control and turns its EN_CHANGE notification into the change event;
 * other notifications are ignored.
 */
#include "forms/TextBox.h"

#include "forms/EventHandlers.h"

namespace forms {
namespace {

// Without ES_AUTOHSCROLL the box would take no more typing once the text filled its width.
constexpr ControlWindowClass kTextBoxWindow{L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                            WS_EX_CLIENTEDGE, u"Text", true};

}  // namespace

std::shared_ptr<TextBox> TextBox::Create(ControlContainer& container, TextBoxCreateArgs args) {
  return Adopted(container, new TextBox(container, std::move(args)));
}

TextBox::TextBox(ControlContainer& container, TextBoxCreateArgs args)
    : Control(container, kTextBoxWindow, args.text, args), onChange_(std::move(args.onChange)) {}

void TextBox::OnCommand(WORD notification) {
  if (notification == EN_CHANGE) RaiseEvent(onChange_);
}

}  // namespace forms
