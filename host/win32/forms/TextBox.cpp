/*
 * Wraps the system's EDIT window class as a form control. Construction passes the initial text to
 * Control and keeps the change callback; the overrides answer the read-only hWnd property and turn
 * edit notifications into that callback.
 */
#include "host/win32/forms/TextBox.h"

namespace host::win32::forms {
namespace {

constexpr ControlWindowClass kTextBoxWindow{L"EDIT", WS_TABSTOP | ES_LEFT | ES_AUTOHSCROLL,
                                            WS_EX_CLIENTEDGE, u"Text"};

}  // namespace

std::shared_ptr<TextBox> TextBox::Create(ControlContainer& container, TextBoxCreateArgs args) {
  return Adopted(container, new TextBox(container, std::move(args)));
}

TextBox::TextBox(ControlContainer& container, TextBoxCreateArgs args)
    : Control(container, kTextBoxWindow, args.text, args), onChange_(std::move(args.onChange)) {}

std::optional<Variant> TextBox::GetKindProperty(const Text& name) {
  if (SameNameIgnoringCase(name, u"hWnd")) {
    return Variant::FromLong(HandleToLong(RequireWindow()));
  }
  return std::nullopt;
}

bool TextBox::SetKindProperty(const Text& name, const Variant&) {
  // Throwing separates a known but read-only name from an unknown one, which returns false.
  if (SameNameIgnoringCase(name, u"hWnd")) throw ReadOnlyPropertyError();
  return false;
}

void TextBox::OnCommand(WORD notification) {
  // Calling an empty std::function would throw, so a box without a callback is skipped.
  if (notification == EN_CHANGE && onChange_) onChange_();
}

}  // namespace host::win32::forms
