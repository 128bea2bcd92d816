/*
 * Reads and writes object properties by name through the host interface, with fake controls as the
 * objects. A form, a frame and a label linked by their parents show that lookup ignores case, and
 * the second test pins the run-time error number that each kind of failed access raises.
 */
#include <gtest/gtest.h>

#include "host/fake/FakeControls.h"
#include "host/fake/FakeHost.h"
#include "tests/support/RuntimeErrorNumber.h"

namespace {

using host::Variant;
using host::fake::FakeHost;

TEST(HostDispatchTest, PropertiesByNameReachTheObject) {
  FakeHost fake;
  host::Host& seam = fake;
  const auto form = host::fake::MakeForm(0x100);
  const auto frame = host::fake::MakeFrame(form);
  const auto label = host::fake::MakeLabel(frame);

  seam.SetPropertyByName(label, u"caption", Variant::FromString(u"Initializing"),
                         host::kLocaleEnglishUs);
  EXPECT_EQ(label->Value(u"Caption").ToText(), u"Initializing");
  // The assertion ends the test on an empty log, because the next line indexes it. The log keeps
  // the name as the caller spelt it, while the value is found under Caption as well.
  ASSERT_EQ(label->Writes().size(), 1u);
  EXPECT_EQ(label->Writes()[0].name, u"caption");

  EXPECT_EQ(seam.GetPropertyByName(label, u"Parent").ToObject(), frame);
  EXPECT_EQ(seam.GetPropertyByName(frame, u"PARENT").ToObject(), form);
  EXPECT_EQ(seam.GetPropertyByName(form, u"hwnd").ToLong(), 0x100);
  EXPECT_EQ(seam.IsControl(frame), host::kTrue);
  EXPECT_EQ(seam.IsControl(form), host::kFalse);
  EXPECT_EQ(seam.IsControl(nullptr), host::kFalse);
  EXPECT_EQ(seam.TypeNameOf(Variant::FromObject(label)), u"Label");
}

TEST(HostDispatchTest, MissingObjectMissingPropertyAndRefusedWrite) {
  FakeHost fake;
  host::Host& seam = fake;
  const auto form = host::fake::MakeForm(0x100);
  const auto textBox = host::fake::MakeTextBox(form, 0x110);
  textBox->RaiseOnWritesOf(u"Text", host::RuntimeError(383, u"refused"));

  EXPECT_EQ(
      RuntimeErrorNumberOf([&] { seam.SetPropertyByName(nullptr, u"Caption", Variant(), 1033); }),
      host::run_error::kObjectNotSet);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { seam.GetPropertyByName(nullptr, u"Parent"); }),
            host::run_error::kObjectNotSet);
  EXPECT_EQ(RuntimeErrorNumberOf([&] {
              seam.SetPropertyByName(textBox, u"Caption", Variant::FromString(u"x"), 1033);
            }),
            host::run_error::kNoSuchProperty);
  // The form is a real object without a Parent, so the error differs from the one for a null
  // object.
  EXPECT_EQ(RuntimeErrorNumberOf([&] { seam.GetPropertyByName(form, u"Parent"); }),
            host::run_error::kNoSuchProperty);
  EXPECT_EQ(RuntimeErrorNumberOf(
                [&] { seam.SetPropertyByName(textBox, u"text", Variant::FromString(u"x"), 1033); }),
            383);
  // The refusal was set for Text and the write named text, so that match ignores case too. A
  // refused write keeps the old value and is not logged.
  EXPECT_EQ(textBox->Value(u"Text").ToText(), u"Text1");
  EXPECT_TRUE(textBox->Writes().empty());
}

}  // namespace
