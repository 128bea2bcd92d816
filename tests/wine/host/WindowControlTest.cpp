// A program's own windows as control objects: a top-level window holding a static and
// a group box, and an edit box inside the group box, each reached through the host's
// late-bound property calls as the enhanced unit reaches its target control.
#include <gtest/gtest.h>

#include <memory>
#include <string>

#include "host/win32/WindowControl.h"
#include "tests/support/RuntimeErrorNumber.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::ObjectRef;
using host::Text;
using host::Variant;
using host::win32::WindowControl;
using wine_test::Get;
using wine_test::Set;
using wine_test::UniqueWindow;

// Builds a small tree of real windows for each test and drives it by property name, then checks
// the answers against the raw handles and the text the windows really hold. SetUp wraps the static
// and the edit box; the tests get the group box and the form by reading Parent, so those two
// objects come from the code under test. Failures are compared as run-time error numbers, with
// zero for a call that raised nothing.
constexpr std::int32_t kNoError = 0;

class WindowControlTest : public testing::Test {
 protected:
  void SetUp() override {
    top_ = wine_test::MakeWindow(L"The program's window");
    status_ = wine_test::MakeChildWindow(L"Status", top_.get());
    group_ = ::CreateWindowExW(0, L"BUTTON", L"Group", WS_CHILD | WS_VISIBLE | BS_GROUPBOX, 0, 40,
                               200, 80, top_.get(), nullptr, nullptr, nullptr);
    // Its parent is the group box and not the top window, so a climb from here takes two steps
    // where the static needs one.
    edit_ = ::CreateWindowExW(0, L"EDIT", L"Inside", WS_CHILD | WS_VISIBLE, 10, 20, 150, 20, group_,
                              nullptr, nullptr, nullptr);
    // A fatal failure in SetUp keeps the test body from running, so no test works on a null
    // handle.
    ASSERT_TRUE(top_ && status_ && group_ && edit_);
    statusControl_ = std::make_shared<WindowControl>(status_);
    editControl_ = std::make_shared<WindowControl>(edit_);
  }

  // Reads Parent until the object is no control: from the edit box, first the group box, which is
  // one, then the form, which ends the loop. Parent is read at least once, so the starting object
  // is never the answer. A null Parent also ends the climb and is returned, which callers must
  // check.
  ObjectRef FormOf(const ObjectRef& control) {
    ObjectRef current = control;
    do {
      current = Get(current, u"Parent").ToObject();
    } while (current && current->IsControl());
    return current;
  }

  UniqueWindow top_;
  // The top window's children, which go with it.
  HWND status_ = nullptr;
  HWND group_ = nullptr;
  HWND edit_ = nullptr;
  ObjectRef statusControl_, editControl_;
};

// Every name either object answers, and what each does with a read and a write.
TEST_F(WindowControlTest, PropertiesByNameAsTheRunTimesControlsHaveThem) {
  const ObjectRef form = FormOf(editControl_);
  ASSERT_NE(form, nullptr);
  struct Row {
    const char* object;
    ObjectRef target;
    Text name;
    std::int32_t readError;
    std::int32_t writeError;
  };
  // Upper and lower case are mixed on purpose, since names must match in any case. A name the
  // object lacks gives 438 both ways, while one that can only be read gives 383 on the write. The
  // form answers Caption but not Text, unlike the two controls.
  const Row rows[] = {
      {"static", statusControl_, u"Caption", kNoError, kNoError},
      {"static", statusControl_, u"text", kNoError, kNoError},
      {"static", statusControl_, u"hWnd", kNoError, 383},
      {"static", statusControl_, u"Parent", kNoError, 383},
      {"static", statusControl_, u"Value", 438, 438},
      {"static", statusControl_, u"Enabled", 438, 438},
      {"edit", editControl_, u"CAPTION", kNoError, kNoError},
      {"edit", editControl_, u"Text", kNoError, kNoError},
      {"edit", editControl_, u"hwnd", kNoError, 383},
      {"form", form, u"Caption", kNoError, kNoError},
      {"form", form, u"hWnd", kNoError, 383},
      {"form", form, u"Text", 438, 438},
      {"form", form, u"Parent", 438, 438},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(std::string(row.object) + "." + host::Utf8FromText(row.name));
    // Stays in place when the read raises an error, so the write below still has something to
    // pass. After a good read the write puts back the value just read, which leaves the window's
    // text as it was.
    Variant value = Variant::FromString(u"x");
    EXPECT_EQ(RuntimeErrorNumberOf([&] { value = Get(row.target, row.name); }), row.readError);
    EXPECT_EQ(RuntimeErrorNumberOf([&] { Set(row.target, row.name, value); }), row.writeError);
  }
}

TEST_F(WindowControlTest, CaptionAndTextAreTheWindowTextWhole) {
  // Long enough that a read or write through a short fixed buffer would cut it and fail the
  // comparison.
  const Text longText(5000, u'\u6F22');
  struct Row {
    ObjectRef target;
    HWND window;
    Text name;
    Text value;
  };
  // The empty text follows the long one on the same edit box, so anything left of the 5000
  // characters would show.
  const Row rows[] = {
      {statusControl_, status_, u"Caption", u"Initializing"},
      {statusControl_, status_, u"Text", u"caf\u00E9 \u03A9 \u6F22"},
      {editControl_, edit_, u"Caption", longText},
      {editControl_, edit_, u"Text", u""},
  };
  for (const Row& row : rows) {
    SCOPED_TRACE(host::Utf8FromText(row.name));
    Set(row.target, row.name, Variant::FromString(row.value));
    // The window is asked directly first; then both names are read, whichever one was written, as
    // they must give the same text.
    EXPECT_EQ(wine_test::WindowTextOf(row.window), host::win32::ToWide(row.value));
    EXPECT_EQ(Get(row.target, u"Caption").ToText(), row.value);
    EXPECT_EQ(Get(row.target, u"Text").ToText(), row.value);
  }
  // A number is accepted too and becomes its decimal text.
  Set(statusControl_, u"Caption", Variant::FromLong(42));
  EXPECT_EQ(wine_test::WindowTextOf(status_), L"42");
}

// What the enhanced unit climbs: past the group box, a control, to the top-level window,
// which is no control and gives its handle.
TEST_F(WindowControlTest, ParentChainReachesTheTopLevelWindowAsAForm) {
  Variant parent = Get(editControl_, u"Parent");
  ASSERT_TRUE(parent.IsObject());
  EXPECT_EQ(host::Current().IsControl(parent.ToObject()), host::kTrue);
  // Window handles carry only 32 significant bits even in a 64-bit process, so comparing them as
  // Long loses nothing.
  EXPECT_EQ(Get(parent.ToObject(), u"hWnd").ToLong(), HandleToLong(group_));

  const ObjectRef form = Get(parent.ToObject(), u"Parent").ToObject();
  ASSERT_NE(form, nullptr);
  EXPECT_EQ(host::Current().IsControl(form), host::kFalse);
  EXPECT_EQ(form->TypeName(), u"Form");
  EXPECT_EQ(Get(form, u"hwnd").ToLong(), HandleToLong(top_.get()));
  EXPECT_EQ(Get(form, u"Caption").ToText(), u"The program's window");

  EXPECT_EQ(Get(statusControl_, u"Parent").ToObject()->TypeName(), u"Form");
  EXPECT_EQ(Get(statusControl_, u"hWnd").ToLong(), HandleToLong(status_));
  EXPECT_EQ(statusControl_->TypeName(), u"WindowControl");
  EXPECT_EQ(host::Current().IsControl(statusControl_), host::kTrue);
}

TEST_F(WindowControlTest, ATopLevelWindowHasNoParentAndAGoneWindowIsUnloaded) {
  auto topAsControl = std::make_shared<WindowControl>(top_.get());
  Variant parent = Get(topAsControl, u"Parent");
  // At the top, Parent is still an object value, but one holding null; it is neither Empty nor an
  // error.
  ASSERT_TRUE(parent.IsObject());
  EXPECT_EQ(parent.ToObject(), nullptr);

  // Has to be fetched while the windows exist, because reading Parent afterwards raises the error
  // tested below.
  const ObjectRef form = Get(statusControl_, u"Parent").ToObject();
  top_.reset();  // takes its children along
  const ObjectRef objects[] = {statusControl_, editControl_, form, topAsControl};
  for (const ObjectRef& object : objects) {
    SCOPED_TRACE(host::Utf8FromText(object->TypeName()));
    // Writing hWnd or Parent gives 364 here and not the 383 of a living window: a gone window is
    // reported ahead of a read-only name.
    for (const Text name : {u"Caption", u"hWnd", u"Parent"}) {
      EXPECT_EQ(RuntimeErrorNumberOf([&] { Get(object, name); }), 364) << host::Utf8FromText(name);
      EXPECT_EQ(RuntimeErrorNumberOf([&] { Set(object, name, Variant::FromString(u"x")); }), 364);
    }
  }
}

}  // namespace
