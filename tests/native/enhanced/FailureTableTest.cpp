// One row per way a call can be refused or fail: what it returns or raises, the error
// number and text byte for byte, the boxes shown, the module state it leaves, and that
// every handle and timer it took was given back.
#include <functional>
#include <optional>

#include "EnhancedFixture.h"

namespace enhanced_test {
namespace {

using namespace modRunholdEnhanced;

// How the target part of the state compares with its value just before the call.
enum class TargetAfter {
  kUnchanged,
  kWindow,              // the call's window; the control part as it was
  kControl,             // the call's control and its form's window; no window target
  kControlBeforeClimb,  // the control kept, then the climb to its form raised
};

enum class CommandLineAfter {
  kUnchanged,
  kStored,   // the call's own, although nothing runs
  kCleared,  // emptied by the common end
};

struct FailureRow {
  const char* name;
  std::function<void(EnhancedTest&, EnhancedCall&)> arrange;
  std::optional<std::int32_t> raises;  // a RuntimeError number instead of a result
  std::int32_t errorNumber;
  std::string errorText;  // "{hwnd}" stands for the call's window handle in decimal
  std::vector<std::string> boxes;
  CommandLineAfter commandLine;
  TargetAfter target;
  bool insideRun = false;  // made from the pump of another run that is waiting
};

void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

std::string ExpandHandle(std::string text, std::int32_t window) {
  const std::string placeholder = "{hwnd}";
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), U8(host::DecimalText(window)));
  return text;
}

// A control that no text can be written to.
std::shared_ptr<FakeObject> PictureOn(std::shared_ptr<FakeObject> form) {
  return std::make_shared<FakeObject>(u"PictureBox", true, std::map<Text, host::Variant>{},
                                      std::move(form), true);
}

// The loop's second wait fails with `result`; the pump after it changes the last error,
// which is the code that the report must carry.
void LoopWaitFailsWith(EnhancedTest& test, std::uint32_t result) {
  test.fake.QueueWaitResults({{host::win::kWaitTimeout, 0}, {result, 87}});
  test.fake.QueuePumpAction([&test] { test.fake.SetLastSystemError(6); });
}

const std::string kInvalidWindow = kInvalidWindowText;

const FailureRow kRows[] = {
    {"BlankCommandLine",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.commandLine = u"    ";
     },
     std::nullopt,
     error::kBlankCommandLine,
     "The command line to F_7_AB_1_RunholdEnhanced was blank.",
     {},
     CommandLineAfter::kUnchanged,
     TargetAfter::kUnchanged},
    {"EmptyCommandLine",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.commandLine.clear();
     },
     std::nullopt,
     error::kBlankCommandLine,
     "The command line to F_7_AB_1_RunholdEnhanced was blank.",
     {},
     CommandLineAfter::kUnchanged,
     TargetAfter::kUnchanged},
    {"SecondCallWhileRunning",
     [](EnhancedTest& t, EnhancedCall& c) { c = t.WindowCall(); },
     std::nullopt,
     error::kAlreadyRunning,
     "RunholdEnhanced is already running one Shell'd program. It supports only one program at "
     "a time.",
     {},
     CommandLineAfter::kUnchanged,
     TargetAfter::kUnchanged,
     true},
    {"BusyTestComesBeforeBlankTest",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.commandLine = u" ";
     },
     std::nullopt,
     error::kAlreadyRunning,
     "RunholdEnhanced is already running one Shell'd program. It supports only one program at "
     "a time.",
     {},
     CommandLineAfter::kUnchanged,
     TargetAfter::kUnchanged,
     true},
    {"NoTarget",
     [](EnhancedTest&, EnhancedCall&) {},
     std::nullopt,
     error::kNoTarget,
     "The Message HWnd is 0 and the Message Control is Nothing. One of these must be set to "
     "receive messages.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kUnchanged},
    {"TabOnlyCommandLineIsNotBlank",
     [](EnhancedTest&, EnhancedCall& c) { c.commandLine = u"\t"; },
     std::nullopt,
     error::kNoTarget,
     "The Message HWnd is 0 and the Message Control is Nothing. One of these must be set to "
     "receive messages.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kUnchanged},
    {"TwoTargetsTestedBeforeTheHandle",
     [](EnhancedTest& t, EnhancedCall& c) {
       c.window = 4242;  // not a window at all
       c.control = host::fake::MakeLabel(t.AddForm().form);
     },
     std::nullopt,
     error::kTwoTargets,
     "The Message HWnd was not zero and the Message Control is not Nothing. Only one of these "
     "parameters may be used.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kUnchanged},
    {"NotAWindow",
     [](EnhancedTest&, EnhancedCall& c) { c.window = 4242; },
     std::nullopt,
     error::kNotAWindow,
     "The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a valid window.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kUnchanged},
    {"HiddenWindow",
     [](EnhancedTest& t, EnhancedCall& c) { c.window = t.fake.AddWindow(false); },
     std::nullopt,
     error::kNotAVisibleWindow,
     "The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a visible "
     "window.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kUnchanged},
    {"ControlWithoutCaptionOrText",
     [](EnhancedTest& t, EnhancedCall& c) { c.control = PictureOn(t.AddForm().form); },
     std::nullopt,
     error::kNoCaptionOrText,
     "The control A_7_AB_1_MessageControl does not have a Caption or Text property.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kControl},
    {"ControlRefusingBothProperties",
     [](EnhancedTest& t, EnhancedCall& c) {
       auto control = std::make_shared<FakeObject>(
           u"ComboBox", true,
           std::map<Text, host::Variant>{{u"Caption", host::Variant::FromString(u"")},
                                         {u"Text", host::Variant::FromString(u"")}},
           t.AddForm().form, true);
       const host::RuntimeError refused =
           host::StandardRuntimeError(host::run_error::kPermissionDenied);
       control->FailWritesOf(u"Caption", refused);
       control->FailWritesOf(u"Text", refused);
       c.control = control;
     },
     std::nullopt,
     error::kNoCaptionOrText,
     "The control A_7_AB_1_MessageControl does not have a Caption or Text property.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kControl},
    {"InitializingNotWritten",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       t.fake.FailNextSetWindowText(1400);
     },
     std::nullopt,
     error::kSetWindowTextFailed,
     "An error occurred in SetWindowText with HWnd: {hwnd}\r\nSystem Error: 1400\r\n"
     "Description:  " +
         kInvalidWindow,
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"CycleTimeZero",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.cycleSeconds = 0;
     },
     std::nullopt,
     error::kNone,
     "",
     {"The value in A_7_AB_1_MessageCycleTimeSeconds is less than 1 second."},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"CycleTimeNegative",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.cycleSeconds = -1;
       c.messages = host::Variant();  // the cycle time is tested before the array
     },
     std::nullopt,
     error::kNone,
     "",
     {"The value in A_7_AB_1_MessageCycleTimeSeconds is less than 1 second."},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"MessagesNotAnArray",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.messages = host::Variant::FromString(u"Please Wait.");
     },
     std::nullopt,
     error::kNotAnArray,
     "The parameter A_7_AB_1_MessageArray to F_7_AB_1_RunholdEnhanced is not an array.\r\n"
     "Its TypeName is: 'String'.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"MessagesEmpty",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.messages = host::Variant();
     },
     std::nullopt,
     error::kNotAnArray,
     "The parameter A_7_AB_1_MessageArray to F_7_AB_1_RunholdEnhanced is not an array.\r\n"
     "Its TypeName is: 'Empty'.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"MessagesUnallocated",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.messages = host::Variant::FromArray(host::VariantArray::Unallocated(u"String"));
     },
     std::nullopt,
     error::kUnallocatedArray,
     "The array A_7_AB_1_MessageArray is an unallocated array.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"FirstMessageNotAString",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.messages = host::Variant::FromArray(host::VariantArray::OfElements(
           1, {host::Variant::FromLong(7), host::Variant::FromString(u"Please Wait.")}));
     },
     std::nullopt,
     error::kNotStrings,
     "The array A_7_AB_1_MessageArray is an does not contains String type values.",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"MessagesWithNoElementRaise",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.messages = host::Variant::FromArray(host::VariantArray::WithBounds({{0, -1}}, u"String"));
     },
     host::run_error::kSubscriptOutOfRange,
     error::kNone,
     "",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"TwoDimensionalMessagesRaise",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.messages =
           host::Variant::FromArray(host::VariantArray::WithBounds({{0, 1}, {0, 1}}, u"String"));
     },
     host::run_error::kSubscriptOutOfRange,
     error::kNone,
     "",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"TimerPeriodOverflowRaises",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.cycleSeconds = 2147484;
     },
     host::run_error::kOverflow,
     error::kNone,
     "",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"SetTimerFails",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       t.fake.FailNextSetTimer(8);
     },
     std::nullopt,
     error::kSetTimerFailed,
     std::string("An error occurred setting the Windows Timer with SetTimer.\r\n"
                 "System Error Number: 8\r\nDescription:         ") +
         kNotEnoughMemoryText,
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"LaunchFails",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       c.commandLine = u"NoSuchProgram.exe /x";
       FakeHost::Launch launch;
       launch.error = host::StandardRuntimeError(host::run_error::kFileNotFound);
       launch.lastError = 2;
       t.fake.QueueLaunch(launch);
     },
     std::nullopt,
     error::kLaunchFailed,
     std::string("The Shell command failed with command line \"NoSuchProgram.exe /x\"\r\n"
                 "Run Error:         53\r\nError Description: File not found\r\n"
                 "System Error:      2\r\nError Description: ") +
         kFileNotFoundText,
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"OpenProcessFails",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       t.fake.FailNextOpenProcess(87);
     },
     std::nullopt,
     error::kOpenProcessFailed,
     std::string("An error occurred with OpenProcess.\r\nSystem Error:      87\r\n"
                 "Error Description: ") +
         kInvalidParameterText,
     {},
     CommandLineAfter::kStored,
     TargetAfter::kWindow},
    {"WaitAbandoned",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       LoopWaitFailsWith(t, host::win::kWaitAbandoned);
     },
     std::nullopt,
     error::kWaitAbandoned,
     std::string("An error occurred with the WaitForSingleObject function call: WAIT_ABANDONED.\r\n"
                 "System Error Number: 6\r\nError Description:   ") +
         kInvalidHandleText,
     {},
     CommandLineAfter::kCleared,
     TargetAfter::kWindow},
    {"WaitFailed",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       LoopWaitFailsWith(t, host::win::kWaitFailed);
     },
     std::nullopt,
     error::kWaitFailed,
     std::string("An error occurred with the WaitForSingleObject function call: WAIT_FAILED\r\n"
                 "System Error Number: 6\r\nError Description:   ") +
         kInvalidHandleText,
     {},
     CommandLineAfter::kCleared,
     TargetAfter::kWindow},
    {"WaitUnexpected",
     [](EnhancedTest& t, EnhancedCall& c) {
       c = t.WindowCall();
       LoopWaitFailsWith(t, 0x1234);
     },
     std::nullopt,
     error::kWaitUnexpected,
     std::string("An unexpected error occurred with the WaitForSingleObject function call.\r\n"
                 "System Error Number: 6\r\nError Description:   ") +
         kInvalidHandleText,
     {},
     CommandLineAfter::kCleared,
     TargetAfter::kWindow},
    {"ControlWithoutParentRaises",
     [](EnhancedTest&, EnhancedCall& c) {
       c.control = std::make_shared<FakeObject>(
           u"Label", true,
           std::map<Text, host::Variant>{{u"Caption", host::Variant::FromString(u"")}}, nullptr,
           false);
     },
     host::run_error::kNoSuchProperty,
     error::kNone,
     "",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kControlBeforeClimb},
    {"ControlInFrameWithoutFormRaises",
     [](EnhancedTest&, EnhancedCall& c) {
       c.control = host::fake::MakeLabel(host::fake::MakeFrame(nullptr));
     },
     host::run_error::kObjectNotSet,
     error::kNone,
     "",
     {},
     CommandLineAfter::kStored,
     TargetAfter::kControlBeforeClimb},
};

class FailureTableTest : public EnhancedTest, public ::testing::WithParamInterface<FailureRow> {
 protected:
  // A finished run leaves a window target behind, so that "unchanged" is visible.
  void LeaveEarlierWindowTarget() {
    EnhancedCall earlier = WindowCall();
    earlier.commandLine = u"Earlier.exe";
    NextProgramRunsFor(0);
    ASSERT_EQ(earlier.Run(), host::kTrue);
  }
};

TEST_P(FailureTableTest, ReportsAndLeavesStateAsDocumented) {
  const FailureRow& row = GetParam();
  LeaveEarlierWindowTarget();
  EnhancedCall call;
  row.arrange(*this, call);

  std::optional<host::Boolean> result;
  std::optional<std::int32_t> raised;
  StateSnapshot before{};
  StateSnapshot after{};
  host::Boolean runningQueryAfter = 0;
  Text commandLineQueryAfter;
  std::size_t firstBox = 0;
  auto probe = [&] {
    before = StateSnapshot::Take();
    firstBox = fake.MessageBoxes().size();
    try {
      result = call.Run();
    } catch (const host::RuntimeError& error) {
      raised = error.Number();
    }
    after = StateSnapshot::Take();
    runningQueryAfter = F_7_AB_1_IsRunholdEnhancedRunning();
    commandLineQueryAfter = F_7_AB_1_RunholdEnhancedCommandLine();
  };

  if (row.insideRun) {
    EnhancedCall outer = WindowCall();
    NextProgramRunsFor(700);  // ends in the loop's first wait, whose pump makes the probe
    NextProgramRunsFor(0);    // should the probe wrongly launch, it must not wait forever
    fake.QueuePumpAction(probe);
    EXPECT_EQ(outer.Run(), host::kTrue) << "the waiting run must go on unaffected";
    EXPECT_EQ(outer.errorNumber, error::kNone);
    EXPECT_EQ(outer.errorText, u"");
    EXPECT_EQ(WindowWrites(outer.window), (std::vector<std::string>{"Initializing", kEndMessage}));
    EXPECT_TRUE(before.running);
  } else {
    probe();
  }

  if (row.raises) {
    EXPECT_EQ(raised, row.raises);
  } else {
    EXPECT_FALSE(raised.has_value()) << "raised " << raised.value_or(0);
    EXPECT_EQ(result, host::kFalse);
  }
  EXPECT_EQ(call.errorNumber, row.errorNumber);
  EXPECT_EQ(U8(call.errorText), ExpandHandle(row.errorText, call.window));
  EXPECT_EQ(BoxPrompts(firstBox), row.boxes);
  ExpectBoxesOkOnlyWithoutTitle();

  EXPECT_EQ(after.running, before.running);
  EXPECT_EQ(runningQueryAfter, before.running);
  switch (row.commandLine) {
    case CommandLineAfter::kUnchanged:
      EXPECT_EQ(U8(commandLineQueryAfter), U8(before.commandLine));
      break;
    case CommandLineAfter::kStored:
      EXPECT_EQ(U8(commandLineQueryAfter), U8(call.commandLine));
      break;
    case CommandLineAfter::kCleared:
      EXPECT_EQ(U8(commandLineQueryAfter), "");
      break;
  }
  EXPECT_EQ(after.targetPropertyName, before.targetPropertyName);
  switch (row.target) {
    case TargetAfter::kUnchanged:
      EXPECT_EQ(after.targetWindow, before.targetWindow);
      EXPECT_EQ(after.targetControl, before.targetControl);
      EXPECT_EQ(after.formWindow, before.formWindow);
      break;
    case TargetAfter::kWindow:
      EXPECT_EQ(after.targetWindow, call.window);
      EXPECT_EQ(after.targetControl, before.targetControl);
      EXPECT_EQ(after.formWindow, before.formWindow);
      break;
    case TargetAfter::kControl:
      EXPECT_EQ(after.targetWindow, 0);
      EXPECT_EQ(after.targetControl, call.control);
      EXPECT_EQ(after.formWindow, lastFormWindow);
      break;
    case TargetAfter::kControlBeforeClimb:
      EXPECT_EQ(after.targetControl, call.control);
      EXPECT_EQ(after.targetWindow, before.targetWindow);
      EXPECT_EQ(after.formWindow, before.formWindow);
      break;
  }
  ExpectHandlesAndTimersBalanced();
}

INSTANTIATE_TEST_SUITE_P(Enhanced, FailureTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FailureRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace enhanced_test
