// The call's contract around the run: the internal array and form helpers, the
// companions, which property of a control takes the texts, and the unit's own copy of
// the caller's messages.
#include <stdexcept>

#include "EnhancedFixture.h"

namespace enhanced_test {
namespace {

using namespace modRunholdEnhanced;

// The value is a function so that the variant is made inside the running test and not during
// static initialization.
struct AllocationRow {
  const char* name;
  std::function<host::Variant()> value;
  host::Boolean allocated;
};

void PrintTo(const AllocationRow& row, std::ostream* out) { *out << row.name; }

class IsArrayAllocatedTest : public EnhancedTest,
                             public ::testing::WithParamInterface<AllocationRow> {};

TEST_P(IsArrayAllocatedTest, TellsStorageApartFromNone) {
  const host::Variant value = GetParam().value();
  // The answer is about storage, not about the number of elements: bounds 0 to -1 hold no element
  // yet count as allocated, while a String array never given storage does not. Text and an empty
  // variant are no arrays and give False as well.
  EXPECT_EQ(F_7_AB_1_IsArrayAllocated(value), GetParam().allocated);
}

const AllocationRow kAllocationRows[] = {
    {"Text", [] { return host::Variant::FromString(u"Please Wait."); }, host::kFalse},
    {"Empty", [] { return host::Variant(); }, host::kFalse},
    {"NeverGivenStorage",
     [] { return host::Variant::FromArray(host::VariantArray::Unallocated(u"String")); },
     host::kFalse},
    {"BoundsZeroToMinusOne",
     [] {
       return host::Variant::FromArray(host::VariantArray::WithBounds({{0, -1}}));
     },
     host::kTrue},
    {"TwoDimensions",
     [] {
       return host::Variant::FromArray(host::VariantArray::WithBounds({{0, 1}, {1, 3}}));
     },
     host::kTrue},
    {"StatusTexts", [] { return StatusTexts(); }, host::kTrue},
};

INSTANTIATE_TEST_SUITE_P(Enhanced, IsArrayAllocatedTest, ::testing::ValuesIn(kAllocationRows),
                         [](const ::testing::TestParamInfo<AllocationRow>& info) {
                           return std::string(info.param.name);
                         });

// The text box sits two frames deep and the label directly on the form, so the search is tried
// with two containers to pass and with none.
TEST_F(EnhancedTest, FormWindowIsFoundPastNestedFrames) {
  const Form form = AddForm();
  auto outer = host::fake::MakeFrame(form.form);
  auto inner = host::fake::MakeFrame(outer);
  auto textBox = host::fake::MakeTextBox(inner, fake.AddWindow());
  EXPECT_EQ(F_7_AB_1_GetHWndOfFormByControl(textBox), form.window);
  EXPECT_EQ(F_7_AB_1_GetHWndOfFormByControl(host::fake::MakeLabel(form.form)), form.window);
}

TEST_F(EnhancedTest, CancelOnlySetsTheFlagAndReturnsEmpty) {
  // The second round calls with the flag already set and expects the same answers, so repeating a
  // cancel changes nothing.
  for (int i = 0; i < 2; ++i) {
    EXPECT_TRUE(F_7_AB_1_CancelRunholdEnhanced().IsEmpty());
    EXPECT_EQ(CurrentModuleState().cancelRequested, host::kTrue);
    EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  }
  // Counts cannot be negative, so a sum of zero means that no timer, handle or wait was used.
  EXPECT_EQ(fake.TimersStarted() + fake.HandlesOpened() + fake.WaitCount(), 0);
}

enum class TargetKind { kLabel, kTextBox, kCaptionAndText };

struct PropertyRow {
  const char* name;
  TargetKind kind;
  const char16_t* property;
};

// A label and a text box come from the fake's own makers. The third kind is put together by hand
// with both properties, so that the order in which the unit tries them decides which one takes the
// texts.
std::shared_ptr<FakeObject> MakeTarget(TargetKind kind, EnhancedTest& test) {
  const Form form = test.AddForm();
  switch (kind) {
    case TargetKind::kLabel:
      return host::fake::MakeLabel(form.form);
    case TargetKind::kTextBox:
      return host::fake::MakeTextBox(form.form, test.fake.AddWindow());
    case TargetKind::kCaptionAndText:
      break;
  }
  return std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"ComboBox",
                     .isControl = true,
                     .properties = {{u"Caption", host::Variant::FromString(u"")},
                                    {u"Text", host::Variant::FromString(u"")}},
                     .parent = form.form});
}

void PrintTo(const PropertyRow& row, std::ostream* out) { *out << row.name; }

class TargetPropertyTest : public EnhancedTest,
                           public ::testing::WithParamInterface<PropertyRow> {};

// The property that took "Initializing" takes every later text too.
TEST_P(TargetPropertyTest, WhicheverPropertyTookInitializingTakesTheRest) {
  std::shared_ptr<FakeObject> control = MakeTarget(GetParam().kind, *this);
  EnhancedCall call;
  call.control = control;
  call.messages = Strings(0, {"a", "b"});
  // One tick and then the end make exactly three writes: "Initializing", one text for the tick and
  // the end message. The count checked below depends on this.
  TickInPumpsThenEnd(1);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(CurrentModuleState().targetPropertyName, GetParam().property);
  ASSERT_EQ(control->Writes().size(), 3u);
  for (const FakeObject::Write& write : control->Writes()) {
    EXPECT_EQ(write.name, GetParam().property);
  }
  EXPECT_EQ(control->Value(GetParam().property).ToText(), T(kEndMessage));
  // Each write by name, the refused "Caption" of a text box too, in US English.
  ASSERT_GE(fake.PropertyWriteLocales().size(), 3u);
  // The size check above keeps this loop from passing on an empty list. It asks for at least three
  // because refused attempts are listed too, so a text box has more entries than texts shown.
  for (const std::uint32_t locale : fake.PropertyWriteLocales()) {
    EXPECT_EQ(locale, host::kLocaleEnglishUs);
  }
}

INSTANTIATE_TEST_SUITE_P(
    Enhanced, TargetPropertyTest,
    ::testing::Values(PropertyRow{"Label", TargetKind::kLabel, u"Caption"},
                      PropertyRow{"TextBox", TargetKind::kTextBox, u"Text"},
                      // "Caption" is tried first
                      PropertyRow{"CaptionAndText", TargetKind::kCaptionAndText, u"Caption"}),
    [](const ::testing::TestParamInfo<PropertyRow>& info) { return std::string(info.param.name); });

TEST_F(EnhancedTest, ChangesToTheCallersArrayDoNotReachTheRun) {
  EnhancedCall call = WindowCall();
  // With a cycle this long, the tick comes from FireTimersNow() and not from time passing during
  // the test.
  call.cycleSeconds = 3600;
  // The order matters: the array is changed while the run is under way, then a tick makes the run
  // show a text, and only then does the program end. A run that read the caller's array could
  // write "changed" where "Running Notepad." is expected. Capturing call by reference is fine, as
  // it outlives Run().
  fake.QueuePumpAction([this, &call] {
    call.messages.Array().At(1) = host::Variant::FromString(u"changed");
    fake.FireTimersNow();
    fake.EndProcess(LastProcessId());
  });
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(WindowWrites(call.window),
            (std::vector<std::string>{"Initializing", "Running Notepad.", kEndMessage}));
}

TEST_F(EnhancedTest, OutParametersAreResetEvenWhenNothingGoesWrong) {
  EnhancedCall call = WindowCall();
  NextProgramRunsFor(0);
  // Both outputs start with stale values, so a run that succeeded without touching them would fail
  // the checks below.
  call.errorNumber = 99;
  call.errorText = u"left over";
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(call.errorText, u"");
}

// Without a host the call is a wiring mistake: it says so before it touches the unit.
TEST(EnhancedWithoutHostTest, CallThrowsLogicErrorAfterResettingItsOutputsOnly) {
  // This test has no fixture to give it fresh module state, so it resets the state itself, here
  // for what earlier tests left and at the end for those that follow.
  ResetModuleStateForTesting();
  EnhancedCall call;
  call.window = 0x10010;
  EXPECT_THROW(call.Run(), std::logic_error);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(call.errorText, u"");
  // Still empty, which shows that the call threw before the unit took over the command line.
  EXPECT_EQ(F_7_AB_1_RunholdEnhancedCommandLine(), u"");
  // Cancelling works without a host. It also sets the module's cancel flag, which the reset below
  // clears again.
  EXPECT_TRUE(F_7_AB_1_CancelRunholdEnhanced().IsEmpty());
  EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  ResetModuleStateForTesting();
}

}  // namespace
}  // namespace enhanced_test
