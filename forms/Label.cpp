#include "forms/Label.h"

namespace forms {
namespace {

// SS_LEFT wraps at word breaks, as the run time's labels do.
constexpr ControlWindowClass kLabelWindow{L"STATIC", SS_LEFT, 0, u"Caption"};

}  // namespace

std::shared_ptr<Label> Label::Create(ControlContainer& container, const LabelCreateArgs& args) {
  return Adopted(container, new Label(container, args));
}

Label::Label(ControlContainer& container, const LabelCreateArgs& args)
    : Control(container, kLabelWindow, args.caption, args) {}

}  // namespace forms
