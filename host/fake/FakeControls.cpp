/*
 * Plays forms and controls in memory, with properties in a map and successful writes in a log.
 * SetProperty stands for writes by the program and goes through checks, conversion and logging;
 * SetDesignValue changes a value past all of these, for clicks and for option buttons that lose
 * their selection. Controls join the log of their fake parent, so a form and what is nested in it
 * record writes in one common order. Option buttons also register with their container, through
 * which choosing one clears the others.
 */
#include "host/fake/FakeControls.h"

namespace host::fake {

namespace {

const Text kParent = u"Parent";
const Text kEnabled = u"Enabled";
const Text kValue = u"Value";
const Text kHWnd = u"hWnd";

// The run time's error for a write of a property that can only be read.
RuntimeError ReadOnlyPropertyError() { return StandardRuntimeError(run_error::kReadOnlyProperty); }

// A control gets Enabled = True unless the caller gave that property in some spelling; adding a
// second one beside "enabled" would leave two entries for one name.
std::map<Text, Variant> WithEnabled(std::map<Text, Variant> properties, bool isControl) {
  if (!isControl) return properties;
  for (const auto& property : properties) {
    if (SameNameIgnoringCase(property.first, kEnabled)) return properties;
  }
  properties.emplace(kEnabled, Variant::FromBoolean(kTrue));
  return properties;
}

}  // namespace

// hasParent_, name_ and log_ are computed from members, because args has been moved from by then;
// parent_ and typeName_ must therefore be initialized before them. With hasParent set and a null
// parent, Parent exists and reads as Nothing.
FakeObject::FakeObject(FakeObjectArgs args)
    : typeName_(std::move(args.typeName)),
      isControl_(args.isControl),
      properties_(WithEnabled(std::move(args.properties), args.isControl)),
      parent_(std::move(args.parent)),
      hasParent_(args.hasParent || parent_ != nullptr),
      name_(typeName_),
      log_(LogToJoin(parent_)) {}

std::shared_ptr<std::vector<FakeObject::Write>> FakeObject::LogToJoin(
    const std::shared_ptr<Object>& parent) {
  // A null parent, or one that is not a fake, fails the cast, and the object starts a log of its
  // own.
  const auto* fakeParent = dynamic_cast<const FakeObject*>(parent.get());
  return fakeParent != nullptr ? fakeParent->log_ : std::make_shared<std::vector<Write>>();
}

// Scans instead of using the map's own lookup, which compares case and would miss "hwnd" for
// "hWnd".
std::map<Text, Variant>::iterator FakeObject::Find(const Text& name) {
  for (auto it = properties_.begin(); it != properties_.end(); ++it) {
    if (SameNameIgnoringCase(it->first, name)) return it;
  }
  return properties_.end();
}

std::map<Text, Variant>::const_iterator FakeObject::Find(const Text& name) const {
  for (auto it = properties_.begin(); it != properties_.end(); ++it) {
    if (SameNameIgnoringCase(it->first, name)) return it;
  }
  return properties_.end();
}

Variant FakeObject::GetProperty(const Text& name) {
  // Parent is answered from parent_ and never from the map, so a map entry of that name is out of
  // reach here.
  if (hasParent_ && SameNameIgnoringCase(name, kParent)) return Variant::FromObject(parent_);
  const auto found = Find(name);
  if (found == properties_.end()) throw StandardRuntimeError(run_error::kNoSuchProperty);
  return found->second;
}

// A property takes the value in its own type, as the real controls do: text properties
// its text form, Boolean ones its truth (an object or array is a type mismatch). Only
// writes that succeed are logged.
void FakeObject::SetProperty(const Text& name, const Variant& value) {
  if (hasParent_ && SameNameIgnoringCase(name, kParent)) throw ReadOnlyPropertyError();
  const auto found = Find(name);
  // The unknown name is tested before hWnd: writing hWnd on a label raises 438, because it has
  // none, and on a text box 383.
  if (found == properties_.end()) throw StandardRuntimeError(run_error::kNoSuchProperty);
  if (SameNameIgnoringCase(name, kHWnd)) throw ReadOnlyPropertyError();
  // A planted error comes before the conversion, so it wins over a type mismatch, and the old
  // value and the log stay as they were.
  for (const auto& failing : failingWrites_) {
    if (SameNameIgnoringCase(failing.first, name)) throw failing.second;
  }
  // The kind of the old value decides: 5 written to a caption is stored as "5", and 7 written to
  // Enabled as True. A property of another kind takes the value as it is, kind included.
  Variant stored = found->second.IsString() ? Variant::FromString(value.ToText())
                   : found->second.GetKind() == Variant::Kind::Boolean
                       ? Variant::FromBoolean(ToBoolean(value.ToLong() != 0))
                       : value;
  // Made before stored is moved away. Objects and arrays are logged by type name, since ToText
  // would raise for them.
  const Text valueText =
      stored.IsObject() || stored.IsArray() ? stored.TypeName() : stored.ToText();
  found->second = std::move(stored);
  // The size before the push is the index of the entry about to be added. Indexes survive the
  // vector's growth where pointers would not, but they need the shared log never to lose or
  // reorder entries.
  ownEntries_.push_back(log_->size());
  log_->push_back(Write{name_, name, valueText});
}

// The name is not checked here; for a property the object lacks, a write still raises 438 and this
// error is not reached.
void FakeObject::RaiseOnWritesOf(const Text& name, RuntimeError error) {
  failingWrites_[name] = std::move(error);
}

std::vector<FakeObject::Write> FakeObject::Writes() const {
  std::vector<Write> writes;
  for (const std::size_t entry : ownEntries_) writes.push_back((*log_)[entry]);
  return writes;
}

Variant FakeObject::Value(const Text& name) const {
  if (hasParent_ && SameNameIgnoringCase(name, kParent)) return Variant::FromObject(parent_);
  const auto found = Find(name);
  // Unlike GetProperty, an unknown name yields Empty instead of raising 438.
  return found != properties_.end() ? found->second : Variant();
}

void FakeObject::RaiseClick() {
  if (onClick_) onClick_();
}

bool FakeObject::IsEnabled() const {
  const auto found = Find(kEnabled);
  // An object without an Enabled property counts as enabled.
  return found == properties_.end() || found->second.ToLong() != 0;
}

// Unknown names are ignored, and neither a log entry nor a click results.
void FakeObject::SetDesignValue(const Text& name, Variant value) {
  const auto found = Find(name);
  if (found != properties_.end()) found->second = std::move(value);
}

// ---- Option and command buttons.

FakeOptionButton::FakeOptionButton(std::shared_ptr<Object> parent, Text caption, bool selected)
    : FakeObject({.typeName = u"OptionButton",
                  .isControl = true,
                  .properties = {{u"Caption", Variant::FromString(std::move(caption))},
                                 {kValue, Variant::FromBoolean(ToBoolean(selected))}},
                  .parent = std::move(parent),
                  .hasParent = true}) {}

// Registration needs the finished shared_ptr, so it cannot happen in the constructor. The group
// holds weak references: the button already owns its parent, and a strong one back would keep both
// alive forever.
std::shared_ptr<FakeOptionButton> FakeOptionButton::Create(std::shared_ptr<Object> parent,
                                                           Text caption, bool selected) {
  std::shared_ptr<FakeOptionButton> button(
      new FakeOptionButton(parent, std::move(caption), selected));
  if (auto* container = dynamic_cast<FakeObject*>(parent.get())) {
    container->optionGroup_.push_back(button);
  }
  return button;
}

void FakeOptionButton::SetProperty(const Text& name, const Variant& value) {
  // Read before the write, since afterwards the old state is lost. If the write raises, the rest
  // is skipped and the group is unchanged.
  const bool wasSelected = Value(kValue).ToLong() != 0;
  FakeObject::SetProperty(name, value);
  if (SameNameIgnoringCase(name, kValue)) AfterValueChange(wasSelected);
}

// A click is the user's doing, not a write by code: it is not logged.
void FakeOptionButton::Click() {
  if (!IsEnabled()) return;
  const bool wasSelected = Value(kValue).ToLong() != 0;
  SetDesignValue(kValue, Variant::FromBoolean(kTrue));
  AfterValueChange(wasSelected);
}

void FakeOptionButton::AfterValueChange(bool wasSelected) {
  // Clearing a button neither selects another one nor raises a click.
  if (Value(kValue).ToLong() == 0) return;
  if (auto* container = dynamic_cast<FakeObject*>(parent_.get())) {
    for (const std::weak_ptr<FakeObject>& member : container->optionGroup_) {
      const std::shared_ptr<FakeObject> other = member.lock();
      // SetDesignValue keeps this out of the log and does not re-enter AfterValueChange for the
      // other button.
      if (other && other.get() != this) other->SetDesignValue(kValue, Variant::FromBoolean(kFalse));
    }
  }
  // Comes last so that the handler sees the group settled. Only a change from unselected to
  // selected raises it; setting Value to True again does not.
  if (!wasSelected) RaiseClick();
}

FakeCommandButton::FakeCommandButton(std::shared_ptr<Object> parent, Text caption)
    : FakeObject({.typeName = u"CommandButton",
                  .isControl = true,
                  .properties = {{u"Caption", Variant::FromString(std::move(caption))}},
                  .parent = std::move(parent),
                  .hasParent = true}) {}

void FakeCommandButton::Click() {
  if (IsEnabled()) RaiseClick();
}

// ---- Factories.

std::shared_ptr<FakeObject> MakeForm(WindowHandle window, Text caption) {
  // The handle is stored as a Long, so the property reads as a number; SetProperty refuses to
  // change it.
  return std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"Form",
                     .properties = {{u"Caption", Variant::FromString(std::move(caption))},
                                    {kHWnd, Variant::FromLong(window)}}});
}

std::shared_ptr<FakeObject> MakeLabel(std::shared_ptr<Object> parent, Text caption) {
  return std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"Label",
                     .isControl = true,
                     .properties = {{u"Caption", Variant::FromString(std::move(caption))}},
                     .parent = std::move(parent),
                     .hasParent = true});
}

std::shared_ptr<FakeObject> MakeTextBox(std::shared_ptr<Object> parent, WindowHandle window,
                                        Text text) {
  return std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"TextBox",
                     .isControl = true,
                     .properties = {{u"Text", Variant::FromString(std::move(text))},
                                    {kHWnd, Variant::FromLong(window)}},
                     .parent = std::move(parent),
                     .hasParent = true});
}

std::shared_ptr<FakeObject> MakeFrame(std::shared_ptr<Object> parent, Text caption) {
  return std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"Frame",
                     .isControl = true,
                     .properties = {{u"Caption", Variant::FromString(std::move(caption))}},
                     .parent = std::move(parent),
                     .hasParent = true});
}

std::shared_ptr<FakeObject> MakeOptionButton(std::shared_ptr<Object> parent, Text caption,
                                             bool selected) {
  // Goes through Create because a button made directly would be absent from its container's group
  // and would not be cleared with it.
  return FakeOptionButton::Create(std::move(parent), std::move(caption), selected);
}

std::shared_ptr<FakeObject> MakeCommandButton(std::shared_ptr<Object> parent, Text caption) {
  return std::make_shared<FakeCommandButton>(std::move(parent), std::move(caption));
}

}  // namespace host::fake
