// Forms and controls for native tests: the same object model as the real forms layer
// (Caption/Text/Parent/hWnd by name, IsControl), with failures that can be scripted.
#pragma once

#include <map>
#include <memory>
#include <optional>
#include <vector>

#include "host/Host.h"

namespace host::fake {

class FakeObject : public Object {
 public:
  // `properties` names what the object has ("Caption", "Text", "hWnd", ...); "Parent"
  // exists when `parent` is given or `hasParent` is set.
  FakeObject(Text typeName, bool isControl, std::map<Text, Variant> properties,
             std::shared_ptr<Object> parent, bool hasParent);

  Text TypeName() const override { return typeName_; }
  bool IsControl() const override { return isControl_; }
  Variant GetProperty(const Text& name) override;
  void SetProperty(const Text& name, const Variant& value) override;

  // Every later write of `name` raises `error` (the property exists but refuses).
  void FailWritesOf(const Text& name, RuntimeError error);
  // Property writes in order, as (name, value as text).
  struct Write {
    Text name;
    Text value;
  };
  const std::vector<Write>& Writes() const { return writes_; }
  // The current value of a property (Empty when it has none).
  Variant Value(const Text& name) const;

 private:
  std::map<Text, Variant>::iterator Find(const Text& name);
  std::map<Text, Variant>::const_iterator Find(const Text& name) const;

  Text typeName_;
  bool isControl_;
  std::map<Text, Variant> properties_;
  std::shared_ptr<Object> parent_;
  bool hasParent_;
  std::map<Text, RuntimeError> failingWrites_;
  std::vector<Write> writes_;
};

// A form with window handle `window` (no Parent).
std::shared_ptr<FakeObject> MakeForm(WindowHandle window);
// A label (Caption), a one-line text box (Text, hWnd; no Caption) and a frame (Caption)
// placed on `parent`, which may be a form or a frame.
std::shared_ptr<FakeObject> MakeLabel(std::shared_ptr<Object> parent, Text caption = u"Label1");
std::shared_ptr<FakeObject> MakeTextBox(std::shared_ptr<Object> parent, WindowHandle window,
                                        Text text = u"Text1");
std::shared_ptr<FakeObject> MakeFrame(std::shared_ptr<Object> parent, Text caption = u"Frame1");

}  // namespace host::fake
