#include "host/fake/FakeControls.h"

namespace host::fake {

namespace {
const Text kParent = u"Parent";
}  // namespace

FakeObject::FakeObject(Text typeName, bool isControl, std::map<Text, Variant> properties,
                       std::shared_ptr<Object> parent, bool hasParent)
    : typeName_(std::move(typeName)),
      isControl_(isControl),
      properties_(std::move(properties)),
      parent_(std::move(parent)),
      hasParent_(hasParent || parent_ != nullptr) {}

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
  if (hasParent_ && SameNameIgnoringCase(name, kParent)) return Variant::FromObject(parent_);
  const auto found = Find(name);
  if (found == properties_.end()) throw StandardRuntimeError(run_error::kNoSuchProperty);
  return found->second;
}

// Text properties take the value's text form (an object or array is a type mismatch),
// as the real controls do; only writes that succeed are recorded.
void FakeObject::SetProperty(const Text& name, const Variant& value) {
  const auto found = Find(name);
  if (found == properties_.end()) throw StandardRuntimeError(run_error::kNoSuchProperty);
  for (const auto& failing : failingWrites_) {
    if (SameNameIgnoringCase(failing.first, name)) throw failing.second;
  }
  Variant stored = found->second.IsString() ? Variant::FromString(value.ToText()) : value;
  const Text valueText =
      stored.IsObject() || stored.IsArray() ? stored.TypeName() : stored.ToText();
  found->second = std::move(stored);
  writes_.push_back(Write{name, valueText});
}

void FakeObject::FailWritesOf(const Text& name, RuntimeError error) {
  failingWrites_[name] = std::move(error);
}

Variant FakeObject::Value(const Text& name) const {
  if (hasParent_ && SameNameIgnoringCase(name, kParent)) return Variant::FromObject(parent_);
  const auto found = Find(name);
  return found != properties_.end() ? found->second : Variant();
}

std::shared_ptr<FakeObject> MakeForm(WindowHandle window) {
  return std::make_shared<FakeObject>(
      u"Form", false,
      std::map<Text, Variant>{{u"Caption", Variant::FromString(u"Form1")},
                              {u"hWnd", Variant::FromLong(window)}},
      nullptr, false);
}

std::shared_ptr<FakeObject> MakeLabel(std::shared_ptr<Object> parent, Text caption) {
  return std::make_shared<FakeObject>(
      u"Label", true,
      std::map<Text, Variant>{{u"Caption", Variant::FromString(std::move(caption))}},
      std::move(parent), true);
}

std::shared_ptr<FakeObject> MakeTextBox(std::shared_ptr<Object> parent, WindowHandle window,
                                        Text text) {
  return std::make_shared<FakeObject>(
      u"TextBox", true,
      std::map<Text, Variant>{{u"Text", Variant::FromString(std::move(text))},
                              {u"hWnd", Variant::FromLong(window)}},
      std::move(parent), true);
}

std::shared_ptr<FakeObject> MakeFrame(std::shared_ptr<Object> parent, Text caption) {
  return std::make_shared<FakeObject>(
      u"Frame", true,
      std::map<Text, Variant>{{u"Caption", Variant::FromString(std::move(caption))}},
      std::move(parent), true);
}

}  // namespace host::fake
