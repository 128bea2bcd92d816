// Forms and controls for native tests: the same object model as the real forms layer
// (properties by name, IsControl, read-only "Parent" and "hWnd", "Enabled" on every
// control, option groups and Click), with failures that can be scripted.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <vector>

#include "host/Host.h"

namespace host::fake {

// What a FakeObject is made of, named at the call. `properties` names what the object
// has ("Caption", "Text", "hWnd", ...); "Parent" exists when `parent` is given or
// `hasParent` is set (an orphan control whose Parent is Nothing). A control gets
// "Enabled" (True) unless `properties` sets it. Every member has an initializer, so that
// a designated initializer names only what it sets (GCC's -Wmissing-field-initializers).
struct FakeObjectArgs {
  Text typeName{};
  bool isControl = false;
  std::map<Text, Variant> properties{};
  std::shared_ptr<Object> parent{};
  bool hasParent = false;
};

class FakeObject : public Object {
 public:
  // A property write that succeeded. One form and its controls share one log, so that a
  // test sees the order in which a handler set several controls.
  struct Write {
    Text control;  // the writer's Name()
    Text name;     // the property name as the caller spelled it
    Text value;    // the stored value as text (an object or array: its type name)
  };

  // The object joins the write log of its parent, or starts one of its own when it has
  // none.
  explicit FakeObject(FakeObjectArgs args);

  Text TypeName() const override { return typeName_; }
  bool IsControl() const override { return isControl_; }
  Variant GetProperty(const Text& name) override;
  void SetProperty(const Text& name, const Variant& value) override;

  // The name the write log shows for this object; the type name until it is given one.
  const Text& Name() const { return name_; }
  void SetName(Text name) { name_ = std::move(name); }

  // Every later write of `name` raises `error` (the property exists but refuses): the
  // fake host's RaiseFromNowOn for one property of one object.
  void RaiseOnWritesOf(const Text& name, RuntimeError error);
  // This object's writes, in order.
  std::vector<Write> Writes() const;
  // The writes of the whole form that this object belongs to, in order.
  const std::vector<Write>& FormWrites() const { return *log_; }
  // The current value of a property (Empty when it has none).
  Variant Value(const Text& name) const;
  // Sets a property as the form's design or the run time itself does, before or beside
  // any code: not logged, no events, no checks.
  void SetDesignValue(const Text& name, Variant value);

  // What the user's mouse click does: a command button raises Click, an option button
  // becomes the selected one of its group. A disabled control takes no click.
  virtual void Click() {}
  // The handler of the Click event, as the program wires it.
  void SetOnClick(std::function<void()> onClick) { onClick_ = std::move(onClick); }

 protected:
  void RaiseClick();
  bool IsEnabled() const;

 private:
  static std::shared_ptr<std::vector<Write>> LogToJoin(const std::shared_ptr<Object>& parent);
  std::map<Text, Variant>::iterator Find(const Text& name);
  std::map<Text, Variant>::const_iterator Find(const Text& name) const;

  Text typeName_;
  bool isControl_;
  std::map<Text, Variant> properties_;
  std::shared_ptr<Object> parent_;
  bool hasParent_;
  Text name_;
  std::map<Text, RuntimeError> failingWrites_;
  std::shared_ptr<std::vector<Write>> log_;
  std::vector<std::size_t> ownEntries_;  // this object's entries in the shared log
  // The option buttons that have this object as their container: one group.
  std::vector<std::weak_ptr<FakeObject>> optionGroup_;
  std::function<void()> onClick_;

  friend class FakeOptionButton;
};

// Becomes the selected one of its group when its Value is set to True, by code or by a
// click; it then clears the others and raises Click. The one that loses the selection,
// and one that was already selected, raise nothing.
class FakeOptionButton : public FakeObject {
 public:
  // Joins the group of its container (when that is a fake).
  static std::shared_ptr<FakeOptionButton> Create(std::shared_ptr<Object> parent, Text caption,
                                                  bool selected);
  void SetProperty(const Text& name, const Variant& value) override;
  void Click() override;

 private:
  FakeOptionButton(std::shared_ptr<Object> parent, Text caption, bool selected);
  // Clears the others of the group and raises Click when this one became the selected one.
  void AfterValueChange(bool wasSelected);
};

class FakeCommandButton : public FakeObject {
 public:
  FakeCommandButton(std::shared_ptr<Object> parent, Text caption);
  void Click() override;
};

// A form with window handle `window` (no Parent, no Enabled; hWnd read-only).
std::shared_ptr<FakeObject> MakeForm(WindowHandle window, Text caption = u"Form1");
// A label (Caption), a one-line text box (Text, hWnd read-only; no Caption), a frame
// (Caption), an option button (Caption, Value) and a command button (Caption), placed on
// `parent`, which may be a form or a frame. Option buttons with the same container form
// one group: selecting one clears the others.
std::shared_ptr<FakeObject> MakeLabel(std::shared_ptr<Object> parent, Text caption = u"Label1");
std::shared_ptr<FakeObject> MakeTextBox(std::shared_ptr<Object> parent, WindowHandle window,
                                        Text text = u"Text1");
std::shared_ptr<FakeObject> MakeFrame(std::shared_ptr<Object> parent, Text caption = u"Frame1");
std::shared_ptr<FakeObject> MakeOptionButton(std::shared_ptr<Object> parent,
                                             Text caption = u"Option1", bool selected = false);
std::shared_ptr<FakeObject> MakeCommandButton(std::shared_ptr<Object> parent,
                                              Text caption = u"Command1");

}  // namespace host::fake
