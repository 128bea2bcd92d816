/*
 * Turns design rows into real controls on a form and returns them by name. The rows are sorted
 * first, so that a frame exists before its contents and the creation order gives the tab order.
 * Each row is then translated into the creation arguments of its kind and made inside the form or
 * a frame created earlier.
 */
#include "app/shell/frmTestControls.h"

#include <algorithm>
#include <climits>
#include <set>
#include <vector>

#include "forms/CommandButton.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/OptionButton.h"
#include "forms/TextBox.h"
#include "host/RuntimeError.h"

namespace app::shell {
namespace {

host::Text NameOf(const char16_t* name) {
  // Null becomes the empty text, which CreateControls takes to mean the form itself.
  return name != nullptr ? host::Text(name) : host::Text();
}

// Where Tab reaches a control: a frame is entered at the first control it holds.
int TabPlace(const ControlDesign& control, std::span<const ControlDesign> design) {
  int place = control.tabIndex;
  if (control.kind != ControlKind::Frame) return place;
  for (const ControlDesign& inner : design) {
    if (inner.container != nullptr && NameOf(inner.container) == NameOf(control.name)) {
      // The lowest place among the contents wins, looking into nested frames too. In the form's
      // table fraType has tab index 9 but holds 1 and 2, so its place is 1; fraPassByOptions goes
      // from 7 to 3.
      place = std::min(place, TabPlace(inner, design));
    }
  }
  return place;
}

// How many containers enclose the control: 0 on the form, 1 in a frame on the form. It separates a
// frame from its first control, which share one tab place.
int Depth(const ControlDesign& control, std::span<const ControlDesign> design) {
  int depth = 0;
  const char16_t* container = control.container;
  // The limit of one step per row ends the walk even if containers name each other in a circle.
  while (container != nullptr && depth < static_cast<int>(design.size())) {
    auto holder = std::find_if(design.begin(), design.end(), [&](const ControlDesign& c) {
      return NameOf(c.name) == NameOf(container);
    });
    // An unknown container ends the count here; CreateControls raises the error for it.
    if (holder == design.end()) break;
    container = holder->container;
    ++depth;
  }
  return depth;
}

forms::ControlCreateArgs CommonArgs(const ControlDesign& control) {
  forms::ControlCreateArgs args;
  args.place = {control.left, control.top, control.width, control.height};
  args.enabled = control.enabled;
  // The id follows the tab index, so indexes must be unique within a container: Text1 gets 1000
  // and btnClose 1006.
  args.id = ControlWindowId(control);
  // Without a font in the row, the field keeps its default.
  if (control.font) {
    const FontDesign& font = *control.font;
    args.font = forms::FontSettings{font.faceName,  font.points,    font.weight, font.italic,
                                    font.underline, font.strikeOut, font.charSet};
  }
  return args;
}

// The common settings and the control's text, in whichever field its kind keeps it.
template <typename Args>
Args ArgsOf(const ControlDesign& control) {
  Args args;
  // Fills only the base part, so Args must derive from ControlCreateArgs; settings particular to
  // the kind keep their defaults until the caller sets them.
  static_cast<forms::ControlCreateArgs&>(args) = CommonArgs(control);
  // Decided at compile time for each Args type, so a type needs only one of the two fields.
  if constexpr (requires { args.caption; }) {
    args.caption = control.text;
  } else {
    args.text = control.text;
  }
  return args;
}

std::shared_ptr<forms::Control> CreateControl(forms::ControlContainer& container,
                                              const ControlDesign& control, bool firstOfGroup,
                                              std::function<void()> onClick) {
  // Only option buttons and command buttons take the click handler; for the other kinds it is
  // dropped.
  switch (control.kind) {
    case ControlKind::Label:
      return forms::Label::Create(container, ArgsOf<forms::LabelCreateArgs>(control));
    case ControlKind::TextBox:
      return forms::TextBox::Create(container, ArgsOf<forms::TextBoxCreateArgs>(control));
    case ControlKind::Frame:
      return forms::Frame::Create(container, ArgsOf<forms::FrameCreateArgs>(control));
    case ControlKind::OptionButton: {
      auto args = ArgsOf<forms::OptionButtonCreateArgs>(control);
      args.selected = control.selected;
      args.firstOfGroup = firstOfGroup;
      args.onClick = std::move(onClick);
      return forms::OptionButton::Create(container, std::move(args));
    }
    case ControlKind::CommandButton: {
      auto args = ArgsOf<forms::CommandButtonCreateArgs>(control);
      args.onClick = std::move(onClick);
      return forms::CommandButton::Create(container, std::move(args));
    }
  }
  // Reached only by a kind outside the enumeration, since each case above returns.
  throw host::StandardRuntimeError(host::run_error::kInvalidProcedureCall);
}

// `design` in the order its controls are created: each frame takes the place of the
// first control it holds, and comes before it.
std::vector<ControlDesign> InCreationOrder(std::span<const ControlDesign> design) {
  std::vector<ControlDesign> ordered(design.begin(), design.end());
  // The places are worked out from the untouched design, because the sort moves the rows of its
  // own copy. For the form's table the order begins Text1, fraType, optSimple, optEnhanced,
  // fraPassByOptions. Rows equal in both place and depth keep their table order.
  std::stable_sort(ordered.begin(), ordered.end(),
                   [&](const ControlDesign& a, const ControlDesign& b) {
                     int placeA = TabPlace(a, design);
                     int placeB = TabPlace(b, design);
                     if (placeA != placeB) return placeA < placeB;
                     return Depth(a, design) < Depth(b, design);
                   });
  return ordered;
}

}  // namespace

ControlsByName CreateControls(
    forms::Form& form, std::span<const ControlDesign> design,
    const std::function<std::function<void()>(const host::Text&)>& onClick) {
  ControlsByName controls;
  std::map<host::Text, std::shared_ptr<forms::Frame>> frames;
  std::set<host::Text> containersWithOptions;
  for (const ControlDesign& control : InCreationOrder(design)) {
    forms::ControlContainer* container = &form;
    host::Text containerName = NameOf(control.container);
    if (!containerName.empty()) {
      auto frame = frames.find(containerName);
      // A control placed in a frame that the table does not hold first.
      if (frame == frames.end()) throw host::StandardRuntimeError(host::run_error::kObjectNotSet);
      container = frame->second.get();
    }
    // The insert succeeds once per container, so the first option button created in each one
    // starts its group: optSimple and optDisplayByControl, but not optEnhanced. The kind is tested
    // first, so that other controls do not use up the container's entry.
    bool firstOfGroup = control.kind == ControlKind::OptionButton &&
                        containersWithOptions.insert(containerName).second;
    host::Text name = NameOf(control.name);
    auto made = CreateControl(*container, control, firstOfGroup, onClick(name));
    if (control.kind == ControlKind::Frame) {
      // The cast is sound because this kind is always made by Frame::Create. It must come before
      // the move below, which empties the pointer.
      frames[name] = std::static_pointer_cast<forms::Frame>(made);
    }
    controls[name] = std::move(made);
  }
  return controls;
}

}  // namespace app::shell
