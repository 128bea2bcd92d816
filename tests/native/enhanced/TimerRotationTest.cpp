// The status timer: which text each tick shows, how the index carries over between
// runs, and how ticks on a missing, hidden or failing target behave.
#include <stdexcept>

#include "EnhancedFixture.h"

namespace enhanced_test {
namespace {

using namespace modRunholdEnhanced;

// Drives timer ticks by hand and compares the exact texts that reach the target. RotatingCall
// builds a run whose own timer stays out of the way; ShownDuring scripts the ticks, runs it and
// returns what the ticks wrote. The expected lists follow from one rule: a tick first adds one to
// the stored index, falls back to the array's lower bound when that passes the upper one, and then
// writes. The index lives in module state, so it outlasts a run and a second run in the same test
// depends on the first.
class TimerRotationTest : public EnhancedTest {
 public:
  // Ticks come only from the pumps that a test scripts: the natural period never falls due.
  EnhancedCall RotatingCall(host::Variant messages) {
    EnhancedCall call = WindowCall();
    call.cycleSeconds = 3600;
    call.messages = std::move(messages);
    // With no end message, what follows "Initializing" is the ticks' work alone; a test that wants
    // one sets it after this call.
    call.endMessage.clear();
    return call;
  }
  // The status texts that the run's ticks wrote, after "Initializing".
  std::vector<std::string> ShownDuring(EnhancedCall& call, int ticks) {
    TickInPumpsThenEnd(ticks);
    EXPECT_EQ(call.Run(), host::kTrue);
    std::vector<std::string> writes = WindowWrites(call.window);
    EXPECT_FALSE(writes.empty());
    EXPECT_EQ(writes.front(), "Initializing");
    // "Initializing" is written before the program is launched, so it is no tick's text and must
    // not shift the comparison.
    writes.erase(writes.begin());
    return writes;
  }
};

struct RotationRow {
  const char* name;
  std::function<host::Variant()> messages;
  int ticks;
  // Can be shorter than the tick count, since a dropped tick writes nothing: four ticks give three
  // texts in IndexBelowLowerBoundHeals.
  std::vector<std::string> shown;
};

void PrintTo(const RotationRow& row, std::ostream* out) { *out << row.name; }

class RotationFromFreshStateTest : public TimerRotationTest,
                                   public ::testing::WithParamInterface<RotationRow> {};

const RotationRow kRotationRows[] = {
    {"BoundsZeroToTwo",
     [] {
       // A fresh index is 0 and moves before the first write, so six ticks use 1, 2, 0, 1, 2, 0
       // and the element at 0 comes last in each round.
       return Strings(0, {"a", "b", "c"});
     },
     6,
     {"b", "c", "a", "b", "c", "a"}},
    {"BoundsOneToThree",
     [] {
       // With bounds 1 to 3 the first move, from 0 to 1, lands on the lower bound, so the first
       // element is shown first; the fourth tick reaches 4 and wraps to 1.
       return Strings(1, {"a", "b", "c"});
     },
     4,
     {"a", "b", "c", "a"}},
    {"SingleElementFromZero", [] { return Strings(0, {"only"}); }, 3, {"only", "only", "only"}},
    {"SingleElementFromOne", [] { return Strings(1, {"only"}); }, 3, {"only", "only", "only"}},
    {"NumbersShownInTextForm",
     [] {
       return host::Variant::FromArray(host::VariantArray::OfElements(
           0, {host::Variant::FromString(u"a"), host::Variant::FromLong(-42),
               host::Variant::FromDouble(2.5)}));
     },
     3,
     {"-42", "2.5", "a"}},
    // The first tick's index 1 lies below the bounds: that tick is dropped, and the
    // climbing index reaches the array on the next one.
    {"IndexBelowLowerBoundHeals",
     [] {
       return Strings(2, {"a", "b"});
     },
     4,
     {"a", "b", "a"}},
    {"ElementWithoutTextFormDropped",
     [] {
       // Index 1 holds a nested array, which has no text form. Its tick writes nothing, the next
       // shows index 2, and the third wraps to 0.
       return host::Variant::FromArray(host::VariantArray::OfElements(
           0, {host::Variant::FromString(u"a"),
               host::Variant::FromArray(host::VariantArray::OfElements(0, {})),
               host::Variant::FromString(u"c")}));
     },
     3,
     {"c", "a"}},
};

TEST_P(RotationFromFreshStateTest, ShowsTheExpectedSequence) {
  const RotationRow& row = GetParam();
  EnhancedCall call = RotatingCall(row.messages());
  EXPECT_EQ(ShownDuring(call, row.ticks), row.shown);
  EXPECT_TRUE(fake.MessageBoxes().empty()) << "a dropped tick must stay silent";
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Enhanced, RotationFromFreshStateTest, ::testing::ValuesIn(kRotationRows),
                         [](const ::testing::TestParamInfo<RotationRow>& info) {
                           // GoogleTest accepts only letters, digits and underscores here, so a
                           // row name can hold no spaces or punctuation, and two rows cannot share
                           // one.
                           return std::string(info.param.name);
                         });

TEST_F(TimerRotationTest, SecondRunContinuesFromTheLastIndex) {
  EnhancedCall first = RotatingCall(Strings(0, {"a", "b", "c"}));
  EXPECT_EQ(ShownDuring(first, 2), (std::vector<std::string>{"b", "c"}));
  // The first run stops at index 2. Nothing resets it, so this run's first tick goes to 3, past
  // the upper bound, and wraps to 0.
  EnhancedCall second = RotatingCall(Strings(0, {"a", "b", "c"}));
  EXPECT_EQ(ShownDuring(second, 2), (std::vector<std::string>{"a", "b"}));
}

TEST_F(TimerRotationTest, ShorterArrayWrapsOnItsFirstTick) {
  EnhancedCall first = RotatingCall(Strings(0, {"a", "b", "c", "d"}));
  EXPECT_EQ(ShownDuring(first, 3), (std::vector<std::string>{"b", "c", "d"}));
  // The index left behind is 3, outside this array's bounds 0 to 1. The tick moves it to 4 and
  // wraps to 0 before reading, so x is shown at once and no tick is dropped.
  EnhancedCall second = RotatingCall(Strings(0, {"x", "y"}));
  EXPECT_EQ(ShownDuring(second, 2), (std::vector<std::string>{"x", "y"}));
}

// What happens to the watched window (the target window, or the form of the target
// control) in a pump, just before that pump's tick.
enum class BeforeTick { kNothing, kHide, kShow, kDestroy };

struct TargetStateRow {
  const char* name;
  bool control;  // a text box on a form; else a window
  std::vector<BeforeTick> pumps;
  std::vector<std::string> shown;  // what the target took, the end message included
};

void PrintTo(const TargetStateRow& row, std::ostream* out) { *out << row.name; }

class TargetStateTest : public TimerRotationTest,
                        public ::testing::WithParamInterface<TargetStateRow> {};

// A tick skips a hidden or vanished target and its index moves on all the same; the end
// message is written with no look at the window or the form, so a hidden one takes it.
const TargetStateRow kTargetStateRows[] = {
    {"WindowHiddenThenShown",
     false,
     {BeforeTick::kNothing, BeforeTick::kHide, BeforeTick::kNothing, BeforeTick::kShow},
     {"Initializing", "b", "a", kEndMessage}},
    {"WindowHiddenAtTheEnd",
     false,
     {BeforeTick::kNothing, BeforeTick::kHide},
     {"Initializing", "b", kEndMessage}},
    {"WindowDestroyed", false, {BeforeTick::kDestroy, BeforeTick::kNothing}, {"Initializing"}},
    {"FormHiddenThenShown",
     true,
     {BeforeTick::kNothing, BeforeTick::kHide, BeforeTick::kShow},
     {"Initializing", "b", "d", kEndMessage}},
    {"FormHiddenAtTheEnd",
     true,
     {BeforeTick::kNothing, BeforeTick::kHide},
     {"Initializing", "b", kEndMessage}},
    {"FormDestroyed",
     true,
     {BeforeTick::kDestroy, BeforeTick::kNothing},
     {"Initializing", kEndMessage}},
};

// In WindowHiddenThenShown the ticks move the index through 1, 2, 3 and 0; only 1 and 0 find the
// window visible, hence b and then a. A destroyed window cannot take the end message, but the text
// box object is still there after its form's window has gone, so FormDestroyed records it.
TEST_P(TargetStateTest, TicksSkipWhatIsHiddenOrGoneAndTheEndMessageIsWrittenRegardless) {
  const TargetStateRow& row = GetParam();
  EnhancedCall call = RotatingCall(Strings(0, {"a", "b", "c", "d"}));
  call.endMessage = T(kEndMessage);
  std::shared_ptr<FakeObject> textBox;
  host::WindowHandle watched = call.window;
  if (row.control) {
    const Form form = AddForm();
    textBox = host::fake::MakeTextBox(form.form, fake.AddWindow());
    call.window = 0;
    call.control = textBox;
    // Visibility is judged by the form, so for a control the scripted changes go to the form's
    // window and not to the text box's own.
    watched = form.window;
  }
  for (std::size_t pump = 0; pump < row.pumps.size(); ++pump) {
    const bool last = pump + 1 == row.pumps.size();
    // The window is changed before the timer fires, so the tick already sees the new state. The
    // process is ended from inside the last pump because its id exists only once Run has launched
    // it.
    fake.QueuePumpAction([this, watched, last, change = row.pumps[pump]] {
      if (change == BeforeTick::kHide) fake.SetWindowVisible(watched, false);
      if (change == BeforeTick::kShow) fake.SetWindowVisible(watched, true);
      if (change == BeforeTick::kDestroy) fake.DestroyWindow(watched);
      fake.FireTimersNow();
      if (last) fake.EndProcess(LastProcessId());
    });
  }
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  std::vector<std::string> shown;
  if (row.control) {
    for (const FakeObject::Write& write : textBox->Writes()) {
      EXPECT_EQ(write.name, u"Text");
      shown.push_back(U8(write.value));
    }
  } else {
    shown = WindowWrites(watched);
  }
  EXPECT_EQ(shown, row.shown);
  EXPECT_TRUE(fake.MessageBoxes().empty());
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Enhanced, TargetStateTest, ::testing::ValuesIn(kTargetStateRows),
                         [](const ::testing::TestParamInfo<TargetStateRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(TimerRotationTest, FailedWriteShowsABoxAndTheNextTickTriesAgain) {
  EnhancedCall call = RotatingCall(Strings(0, {"a", "b", "c"}));
  // The failure is armed inside a pump, after "Initializing" has gone out; armed earlier it would
  // hit that write instead of the tick's. The tick at index 1 loses b, and the next one shows c
  // because the index had already moved.
  fake.QueuePumpAction([this] {
    fake.FailNext(host::fake::Call::kSetWindowText, 1400);
    fake.FireTimersNow();
  });
  TickInPumpsThenEnd(1);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(BoxPrompts(fake),
            (std::vector<std::string>{std::string("An error occurred with SetWindowText: \r\n"
                                                  "System Error: 1400\r\nDescription:  ") +
                                      kInvalidWindowText}));
  ExpectUntitledOkBoxes(fake);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing", "c"}));
  EXPECT_EQ(call.errorNumber, error::kNone) << "a tick's failure is not the run's";
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(TimerRotationTest, RefusedPropertyWriteInATickIsContained) {
  const Form form = AddForm();
  auto textBox = host::fake::MakeTextBox(form.form, fake.AddWindow());
  EnhancedCall call = RotatingCall(Strings(0, {"a", "b", "c"}));
  call.window = 0;
  call.control = textBox;
  // Writes are refused from the first pump on, so "Initializing" still gets through and both ticks
  // are refused. Unlike a failed SetWindowText, a refused property write shows no box.
  fake.QueuePumpAction([this, textBox] {
    textBox->RaiseOnWritesOf(u"Text",
                             host::StandardRuntimeError(host::run_error::kPermissionDenied));
    fake.FireTimersNow();
  });
  TickInPumpsThenEnd(1);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(textBox->Writes().size(), 1u);  // "Initializing" only
  EXPECT_TRUE(fake.MessageBoxes().empty());
  EXPECT_EQ(CurrentModuleState().messageIndex, 2) << "both ticks advanced the index";
  ExpectHandlesAndTimersBalanced(fake);
}

// A control of some other make that fails in its own way once it has shown "Initializing".
class BrokenControl : public host::Object {
 public:
  explicit BrokenControl(host::ObjectRef form) : form_(std::move(form)) {}
  Text TypeName() const override { return u"Broken"; }
  bool IsControl() const override { return true; }
  host::Variant GetProperty(const Text&) override { return host::Variant::FromObject(form_); }
  void SetProperty(const Text&, const host::Variant&) override {
    // Counted before the throw, so writes() gives attempts, not successes. The exception is a
    // plain C++ one and not a host run-time error, so a handler for the latter alone would let it
    // through.
    if (++writes_ > 1) throw std::runtime_error("not a run-time error");
  }
  int writes() const { return writes_; }

 private:
  host::ObjectRef form_;
  int writes_ = 0;
};

TEST_F(TimerRotationTest, NoExceptionOfAnyKindLeavesATickOrTheCommonEnd) {
  auto control = std::make_shared<BrokenControl>(AddForm().form);
  EnhancedCall call = RotatingCall(StatusTexts());
  call.window = 0;
  call.control = control;
  call.endMessage = T(kEndMessage);
  TickInPumpsThenEnd(2);
  host::Boolean result = host::kFalse;
  EXPECT_NO_THROW(result = call.Run());
  EXPECT_EQ(result, host::kTrue);
  EXPECT_EQ(control->writes(), 4) << "Initializing, two ticks and the end message were tried";
  EXPECT_TRUE(fake.MessageBoxes().empty());
  EXPECT_EQ(F_7_AB_1_RunholdEnhancedCommandLine(), u"");
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(TimerRotationTest, TheCallbackArgumentsMakeNoDifference) {
  EnhancedCall call = RotatingCall(Strings(0, {"a", "b", "c"}));
  // The program ends at once and no tick comes during the run, so the index is still 0 and the two
  // direct calls show b and c. They work after Run has returned because the common end leaves the
  // target and the messages stored.
  NextProgramRunsFor(0);
  ASSERT_EQ(call.Run(), host::kTrue);
  F_7_AB_1_TimerProc(nullptr, 0, 0, 0);
  int unrelated = 0;
  F_7_AB_1_TimerProc(&unrelated, 0x113, 0xDEAD, 0xFFFFFFFF);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing", "b", "c"}));
}

TEST_F(TimerRotationTest, TickWithNothingStoredIsDropped) {
  // No run has happened in this test, so there is no target or message array; the tick has to
  // return without a write or a box.
  F_7_AB_1_TimerProc(nullptr, 0x113, 1, 0);
  EXPECT_TRUE(fake.WindowTextWrites().empty());
  EXPECT_TRUE(fake.MessageBoxes().empty());
}

}  // namespace
}  // namespace enhanced_test
