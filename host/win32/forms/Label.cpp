/*
 * Makes a label from a system STATIC window and answers "Caption" with that window's text, through
 * the helpers of Control.
 */
#include "host/win32/forms/Label.h"

namespace host::win32::forms {
namespace {

// SS_LEFT wraps at word breaks, as the run time's labels do.
constexpr ControlWindowClass kLabelWindow{L"STATIC", SS_LEFT, 0};

}  // namespace

std::shared_ptr<Label> Label::Create(ControlContainer& container, const LabelCreateArgs& args) {
  // The constructor is private, out of reach of make_shared, hence the plain new.
  std::shared_ptr<Label> label(new Label(container, args));
  container.Adopt(label);
  return label;
}

Label::Label(ControlContainer& container, const LabelCreateArgs& args)
    : Control(container, kLabelWindow, args.caption, args) {}

std::optional<Variant> Label::GetKindProperty(const Text& name) {
  return GetWindowTextProperty(u"Caption", name);
}

bool Label::SetKindProperty(const Text& name, const Variant& value) {
  return SetWindowTextProperty(u"Caption", name, value);
}

}  // namespace host::win32::forms
