// The fake controls answer by name as the real ones do, share one write log per form,
// and keep an option group to one selected button.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <string>

#include "host/fake/FakeControls.h"
#include "tests/support/PropertyAccessCheck.h"

namespace {

using host::Text;
using host::Variant;
using host::fake::FakeObject;

// Looks the kind up in a table of factories and runs just the one chosen, so no other control is
// made on the form. For Form it hands back the form it was given, not a second one. A kind that is
// not in the table makes at() throw std::out_of_range, which fails the test.
std::shared_ptr<FakeObject> MakeOfKind(const Text& kind, const std::shared_ptr<FakeObject>& form) {
  const std::map<Text, std::function<std::shared_ptr<FakeObject>()>> makers{
      {u"Form", [&] { return form; }},
      {u"Label", [&] { return host::fake::MakeLabel(form); }},
      {u"TextBox", [&] { return host::fake::MakeTextBox(form, 0x120); }},
      {u"Frame", [&] { return host::fake::MakeFrame(form); }},
      {u"OptionButton", [&] { return host::fake::MakeOptionButton(form); }},
      {u"CommandButton", [&] { return host::fake::MakeCommandButton(form); }},
  };
  return makers.at(kind)();
}

class FakePropertyAccessTest : public ::testing::TestWithParam<control_properties::PropertyAccess> {
};

TEST_P(FakePropertyAccessTest, AnswersAsTheRealControls) {
  const auto form = host::fake::MakeForm(0x100);
  const std::shared_ptr<FakeObject> object = MakeOfKind(GetParam().kind, form);
  // The check answers with text and empty text is the pass, so a failure prints the mismatch
  // itself.
  EXPECT_EQ(control_properties::PropertyAccessMismatch(*object, GetParam()), "");
}

INSTANTIATE_TEST_SUITE_P(Table, FakePropertyAccessTest,
                         ::testing::ValuesIn(control_properties::kPropertyAccess),
                         [](const auto& info) {
                           // The test framework refuses duplicate names within a suite, so each
                           // pair of kind and property may stand in the table once.
                           return host::Utf8FromText(info.param.kind) + "_" +
                                  host::Utf8FromText(info.param.property);
                         });

TEST(FakeControlsTest, OneWriteLogForTheFormAndEveryControlOnIt) {
  const auto form = host::fake::MakeForm(0x100);
  const auto frame = host::fake::MakeFrame(form);
  // The option sits in the frame, so its write has to reach the form's log through a nested
  // container.
  const auto option = host::fake::MakeOptionButton(frame);
  const auto label = host::fake::MakeLabel(form);
  frame->SetName(u"fra");
  option->SetName(u"opt");

  option->SetProperty(u"Enabled", Variant::FromBoolean(host::kFalse));
  // The label gets no name here and is logged as Label, while the property keeps the lower case
  // spelling used by the writer.
  label->SetProperty(u"caption", Variant::FromString(u"x"));
  frame->SetProperty(u"Enabled", Variant::FromLong(1));  // any nonzero number is True

  std::vector<std::string> log;
  for (const FakeObject::Write& write : form->FormWrites()) {
    log.push_back(host::Utf8FromText(write.control + u"." + write.name + u"=" + write.value));
  }
  EXPECT_EQ(log,
            (std::vector<std::string>{"opt.Enabled=False", "Label.caption=x", "fra.Enabled=True"}));
  // Comparing addresses proves that there is one log, not two with equal contents.
  EXPECT_EQ(&option->FormWrites(), &form->FormWrites());
  ASSERT_EQ(frame->Writes().size(), 1u);  // each object still tells its own writes
  // The Long 1 written above is stored as a Boolean, so the property keeps its own type whatever
  // the writer passes.
  EXPECT_EQ(frame->Value(u"Enabled").GetKind(), Variant::Kind::Boolean);
}

TEST(FakeControlsTest, OptionGroupKeepsOneSelectedAndRaisesClickOnGainingIt) {
  const auto form = host::fake::MakeForm(0x100);
  const auto frame = host::fake::MakeFrame(form);
  const auto first = host::fake::MakeOptionButton(frame, u"first", true);
  const auto second = host::fake::MakeOptionButton(frame, u"second");
  // Selected at the same time as first, which is allowed because the form and the frame are
  // separate groups.
  const auto elsewhere = host::fake::MakeOptionButton(form, u"elsewhere", true);
  std::vector<std::string> clicks;
  first->SetOnClick([&] { clicks.push_back("first"); });
  second->SetOnClick([&] {
    // The Value is already True when Click comes, and the other one is cleared.
    EXPECT_EQ(second->Value(u"Value").ToLong(), host::kTrue);
    EXPECT_EQ(first->Value(u"Value").ToLong(), host::kFalse);
    clicks.push_back("second");
  });

  second->Click();
  second->Click();                                                  // already selected: nothing
  // This clears second without a Click for it: a button that loses the selection raises nothing,
  // so the list below ends with first.
  first->SetProperty(u"Value", Variant::FromBoolean(host::kTrue));  // by code: Click too
  first->SetProperty(u"Enabled", Variant::FromBoolean(host::kFalse));
  second->SetProperty(u"Enabled", Variant::FromBoolean(host::kFalse));
  second->Click();  // disabled: takes no click

  EXPECT_EQ(clicks, (std::vector<std::string>{"second", "first"}));
  EXPECT_EQ(first->Value(u"Value").ToLong(), host::kTrue);
  EXPECT_EQ(second->Value(u"Value").ToLong(), host::kFalse);
  EXPECT_EQ(elsewhere->Value(u"Value").ToLong(), host::kTrue);  // another container's group
  // The user's clicks are not writes of code; the one write by code is.
  ASSERT_EQ(first->Writes().size(), 2u);
  // The two writes are Value and then Enabled; being cleared by the click on second added none.
  EXPECT_EQ(first->Writes()[0].name, u"Value");
}

TEST(FakeControlsTest, CommandButtonRaisesClickOnlyWhileEnabled) {
  const auto button = host::fake::MakeCommandButton(host::fake::MakeForm(0x100));
  int clicks = 0;
  button->SetOnClick([&] { ++clicks; });
  button->Click();
  button->SetProperty(u"Enabled", Variant::FromBoolean(host::kFalse));
  button->Click();
  EXPECT_EQ(clicks, 1);
}

}  // namespace
