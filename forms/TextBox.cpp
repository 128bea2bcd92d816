#include "forms/TextBox.h"

namespace forms {
namespace {

constexpr ControlWindowClass kTextBoxWindow{L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                            WS_EX_CLIENTEDGE, u"Text"};

}  // namespace

std::shared_ptr<TextBox> TextBox::Create(ControlContainer& container, TextBoxCreateArgs args) {
  return Adopted(container, new TextBox(container, std::move(args)));
}

TextBox::TextBox(ControlContainer& container, TextBoxCreateArgs args)
    : Control(container, kTextBoxWindow, args.text, args), onChange_(std::move(args.onChange)) {}

std::optional<host::Variant> TextBox::GetKindProperty(const host::Text& name) {
  if (host::SameNameIgnoringCase(name, u"hWnd")) {
    return host::Variant::FromLong(HandleToLong(RequireWindow()));
  }
  return std::nullopt;
}

bool TextBox::SetKindProperty(const host::Text& name, const host::Variant&) {
  if (host::SameNameIgnoringCase(name, u"hWnd")) throw ReadOnlyPropertyError();
  return false;
}

void TextBox::OnCommand(WORD notification) {
  if (notification == EN_CHANGE && onChange_) onChange_();
}

}  // namespace forms
