#include "forms/OptionButton.h"

#include <commctrl.h>

#include "forms/DisabledCaption.h"
#include "forms/EventHandlers.h"

namespace forms {
namespace {

// Automatic: the system checks the button on a click and when the arrow keys move onto
// it, and tells us with BN_CLICKED; the group's bookkeeping stays ours.
constexpr ControlWindowClass kOptionButtonWindow{L"BUTTON", BS_AUTORADIOBUTTON, 0, u"Caption"};

ControlWindowClass WindowClassFor(const OptionButtonCreateArgs& args) {
  ControlWindowClass windowClass = kOptionButtonWindow;
  // Arrow keys move within the run of controls that starts at a WS_GROUP style and ends before the
  // next one.
  if (args.firstOfGroup) windowClass.style |= WS_GROUP;
  if (args.selected) windowClass.style |= WS_TABSTOP;
  return windowClass;
}

}  // namespace

std::shared_ptr<OptionButton> OptionButton::Create(ControlContainer& container,
                                                   OptionButtonCreateArgs args) {
  return Adopted(container, new OptionButton(container, std::move(args)));
}

OptionButton::OptionButton(ControlContainer& container, OptionButtonCreateArgs args)
    : Control(container, WindowClassFor(args), args.caption, args),
      selected_(args.selected),
      onClick_(std::move(args.onClick)) {
  ::SendMessageW(Window(), BM_SETCHECK, selected_ ? BST_CHECKED : BST_UNCHECKED, 0);
}

std::optional<host::Variant> OptionButton::GetKindProperty(const host::Text& name) {
  if (!host::SameNameIgnoringCase(name, u"Value")) return std::nullopt;
  RequireWindow();
  return host::Variant::FromBoolean(host::ToBoolean(selected_));
}

bool OptionButton::SetKindProperty(const host::Text& name, const host::Variant& value) {
  if (!host::SameNameIgnoringCase(name, u"Value")) return false;
  RequireWindow();
  if (value.ToLong() != 0) {
    Select();
  } else {
    selected_ = false;
    ShowSelected(false);
  }
  return true;
}

void OptionButton::OnCommand(WORD notification) {
  if (notification != BN_CLICKED) return;
  // The system checked the button; a click on the selected one changes nothing.
  if (::SendMessageW(Window(), BM_GETCHECK, 0, 0) == BST_CHECKED) Select();
}

std::optional<LRESULT> OptionButton::OnNotify(const NMHDR& notification) {
  if (notification.code != NM_CUSTOMDRAW) return std::nullopt;
  const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(notification);
  if (!SystemEmbossesCaption(Window())) return CDRF_DODEFAULT;
  // The system draws the glyph and the embossed caption first; the focus rectangle,
  // after this, stays the system's.
  if (draw.dwDrawStage == CDDS_PREPAINT) return CDRF_NOTIFYPOSTPAINT;
  if (draw.dwDrawStage == CDDS_POSTPAINT) {
    RedrawDisabledCaption(Window(), draw.hdc, CaptionLayout::OptionButton);
  }
  return CDRF_DODEFAULT;
}

void OptionButton::Select() {
  // The field decides, not the check mark: the system has already checked the button when
  // BN_CLICKED arrives, so the mark cannot tell a new choice from a repeated one.
  if (selected_) {
    ShowSelected(true);
    return;
  }
  HWND container = ::GetParent(RequireWindow());
  for (HWND sibling = ::GetWindow(container, GW_CHILD); sibling != nullptr;
       sibling = ::GetWindow(sibling, GW_HWNDNEXT)) {
    // The cast gives null for a child that is another kind of control, so labels and frames are
    // passed over.
    auto* other = dynamic_cast<OptionButton*>(FromWindow(sibling));
    if (other == nullptr || other == this) continue;
    other->selected_ = false;
    other->ShowSelected(false);
  }
  selected_ = true;
  ShowSelected(true);
  // Comes last, so the handler finds the whole group settled and a Value it sets is not
  // overwritten here.
  RaiseEvent(onClick_);
}

void OptionButton::ShowSelected(bool selected) {
  HWND window = RequireWindow();
  ::SendMessageW(window, BM_SETCHECK, selected ? BST_CHECKED : BST_UNCHECKED, 0);
  LONG_PTR style = ::GetWindowLongPtrW(window, GWL_STYLE);
  style = selected ? (style | WS_TABSTOP) : (style & ~static_cast<LONG_PTR>(WS_TABSTOP));
  ::SetWindowLongPtrW(window, GWL_STYLE, style);
}

}  // namespace forms
