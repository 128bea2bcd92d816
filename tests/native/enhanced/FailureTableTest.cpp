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

// The stored message array is replaced only once the caller's array has passed its tests.
enum class MessagesAfter {
  kUnchanged,
  kCopied,  // the call's texts
};

// One refusal or failure with everything it must leave behind. The defaults fit a plain call that
// returns false, shows no box and leaves its target and the stored messages alone. The fields
// without a default should be spelled out in each row, since a row that omits them still compiles
// and gets 0, an empty text or kUnchanged. Designated initializers must follow the order of
// declaration, so moving a field means reordering the rows.
struct FailureRow {
  const char* name;
  std::function<void(EnhancedTest&, EnhancedCall&)> arrange;
  std::optional<std::int32_t> raises = std::nullopt;  // a RuntimeError number, not a result
  // Written bare, as callers may compare: the published number meets the behaviour here.
  std::int32_t errorNumber;
  std::string errorText;  // "{hwnd}" stands for the call's window handle in decimal
  std::vector<std::string> boxes = {};
  CommandLineAfter commandLine;
  TargetAfter target;
  std::vector<std::string> targetShows = {};  // what the call's own target was given
  MessagesAfter messages = MessagesAfter::kUnchanged;
  bool insideRun = false;  // made from the pump of another run that is waiting
};

// Gives a failing case its row name in the test output.
void PrintTo(const FailureRow& row, std::ostream* out) { *out << row.name; }

// The fake hands out the window handle at run time, so a static row can't contain it. With window
// 1234, "HWnd: {hwnd}" becomes "HWnd: 1234". Only the first placeholder is replaced, and a text
// without one comes back as it is.
std::string ExpandHandle(std::string text, std::int32_t window) {
  const std::string placeholder = "{hwnd}";
  const std::size_t at = text.find(placeholder);
  if (at != std::string::npos) text.replace(at, placeholder.size(), U8(host::DecimalText(window)));
  return text;
}

// The texts that the call's own target took, a window's or a fake control's.
std::vector<std::string> TextsGivenTo(const EnhancedTest& test, const EnhancedCall& call) {
  // A window takes precedence when a call names both targets. A call with neither falls through to
  // the cast, which gives null for a null reference, so the list stays empty.
  if (call.window != 0) return test.WindowWrites(call.window);
  std::vector<std::string> texts;
  if (auto control = std::dynamic_pointer_cast<FakeObject>(call.control)) {
    for (const FakeObject::Write& write : control->Writes()) texts.push_back(U8(write.value));
  }
  return texts;
}

// A control that no text can be written to.
std::shared_ptr<FakeObject> PictureOn(std::shared_ptr<FakeObject> form) {
  return std::make_shared<FakeObject>(
      FakeObjectArgs{.typeName = u"PictureBox", .isControl = true, .parent = std::move(form)});
}

// The loop's second wait fails with `result`; the pump after it changes the last error,
// which is the code that the report must carry.
void LoopWaitFailsWith(EnhancedTest& test, std::uint32_t result) {
  // The failing wait sets last error 87 and the pump then sets 6. The rows expect number 6 with
  // its own text, so a report that used the error as it was straight after the wait would show 87
  // and fail the test.
  test.fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject,
                            {{host::win::kWaitTimeout, 0}, {result, 87}});
  test.fake.QueuePumpAction([&test] { test.fake.SetLastSystemError(6); });
}

// A std::string, because a row joins it to a literal with + and two character arrays can't be
// added. It has to stay above the table: objects in one source file are initialized in order of
// definition, and the table reads it while being built.
const std::string kInvalidWindow = kInvalidWindowText;

// Some rows carry two faults at once to pin down which test comes first. A tab as command line
// with no target gives error 3 rather than 1, which shows that a tab does not count as blank and
// that the call went on to the target test. Rows expecting kStored show that the command line is
// kept before the target is examined.
const FailureRow kRows[] = {
    {.name = "BlankCommandLine",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           // The window is valid, so the blank command line is the only reason left to refuse. The
           // assignment replaces the whole call, so changes to single arguments must come after
           // it.
           c = t.WindowCall();
           c.commandLine = u"    ";
         },
     .errorNumber = 1,
     .errorText = "The command line to F_7_AB_1_RunholdEnhanced was blank.",
     .commandLine = CommandLineAfter::kUnchanged,
     .target = TargetAfter::kUnchanged},
    {.name = "EmptyCommandLine",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           c.commandLine.clear();
         },
     .errorNumber = 1,
     .errorText = "The command line to F_7_AB_1_RunholdEnhanced was blank.",
     .commandLine = CommandLineAfter::kUnchanged,
     .target = TargetAfter::kUnchanged},
    {.name = "SecondCallWhileRunning",
     .arrange = [](EnhancedTest& t, EnhancedCall& c) { c = t.WindowCall(); },
     .errorNumber = 2,
     .errorText =
         "RunholdEnhanced is already running one Shell'd program. It supports only one program at "
         "a time.",
     .commandLine = CommandLineAfter::kUnchanged,
     .target = TargetAfter::kUnchanged,
     .insideRun = true},
    {.name = "BusyTestComesBeforeBlankTest",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           // The call is both blank and made during another run. Number 2 instead of 1 shows that
           // the busy test comes first.
           c = t.WindowCall();
           c.commandLine = u" ";
         },
     .errorNumber = 2,
     .errorText =
         "RunholdEnhanced is already running one Shell'd program. It supports only one program at "
         "a time.",
     .commandLine = CommandLineAfter::kUnchanged,
     .target = TargetAfter::kUnchanged,
     .insideRun = true},
    {.name = "NoTarget",
     .arrange = [](EnhancedTest&, EnhancedCall&) {},
     .errorNumber = 3,
     .errorText =
         "The Message HWnd is 0 and the Message Control is Nothing. One of these must be set to "
         "receive messages.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kUnchanged},
    {.name = "TabOnlyCommandLineIsNotBlank",
     .arrange = [](EnhancedTest&, EnhancedCall& c) { c.commandLine = u"\t"; },
     .errorNumber = 3,
     .errorText =
         "The Message HWnd is 0 and the Message Control is Nothing. One of these must be set to "
         "receive messages.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kUnchanged},
    {.name = "TwoTargetsTestedBeforeTheHandle",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           // Tested on its own, this handle gives error 5, as a later row shows. Number 4 here
           // means that the two targets are counted before the handle is looked at.
           c.window = 4242;  // not a window at all
           c.control = host::fake::MakeLabel(t.AddForm().form);
         },
     .errorNumber = 4,
     .errorText =
         "The Message HWnd was not zero and the Message Control is not Nothing. Only one of these "
         "parameters may be used.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kUnchanged},
    {.name = "NotAWindow",
     .arrange = [](EnhancedTest&, EnhancedCall& c) { c.window = 4242; },
     .errorNumber = 5,
     .errorText = "The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a "
                  "valid window.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kUnchanged},
    {.name = "HiddenWindow",
     .arrange = [](EnhancedTest& t, EnhancedCall& c) { c.window = t.fake.AddWindow(false); },
     .errorNumber = 6,
     .errorText =
         "The HWnd in A_7_AB_1_MessageHWnd passed to F_7_AB_1_RunholdEnhanced is not a visible "
         "window.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kUnchanged},
    {.name = "ControlWithoutCaptionOrText",
     .arrange = [](EnhancedTest& t, EnhancedCall& c) { c.control = PictureOn(t.AddForm().form); },
     .errorNumber = 7,
     .errorText = "The control A_7_AB_1_MessageControl does not have a Caption or Text property.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kControl},
    {.name = "ControlRefusingBothProperties",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           // Unlike the picture box, this control has both properties, but each write to them
           // raises. The refusal must be caught and reported as error 7, the same as for missing
           // properties, and not reach the caller as a raise.
           auto control = std::make_shared<FakeObject>(
               FakeObjectArgs{.typeName = u"ComboBox",
                              .isControl = true,
                              .properties = {{u"Caption", host::Variant::FromString(u"")},
                                             {u"Text", host::Variant::FromString(u"")}},
                              .parent = t.AddForm().form});
           const host::RuntimeError refused =
               host::StandardRuntimeError(host::run_error::kPermissionDenied);
           control->RaiseOnWritesOf(u"Caption", refused);
           control->RaiseOnWritesOf(u"Text", refused);
           c.control = control;
         },
     .errorNumber = 7,
     .errorText = "The control A_7_AB_1_MessageControl does not have a Caption or Text property.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kControl},
    {.name = "InitializingNotWritten",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // The very first text fails to reach the window. The target has been stored by then,
           // hence kWindow, while no write is expected in targetShows.
           t.fake.FailNext(host::fake::Call::kSetWindowText, 1400);
         },
     .errorNumber = 8,
     .errorText = "An error occurred in SetWindowText with HWnd: {hwnd}\r\nSystem Error: 1400\r\n"
                  "Description:  " +
                  kInvalidWindow,
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow},
    {.name = "CycleTimeZero",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // Zero is the largest value that is refused. This refusal is told through a message
           // box: the call returns false, but the error number is 0 and the error text is empty.
           // The window has already been given "Initializing".
           c.cycleSeconds = 0;
         },
     .errorNumber = 0,
     .errorText = "",
     .boxes = {"The value in A_7_AB_1_MessageCycleTimeSeconds is less than 1 second."},
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "CycleTimeNegative",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           c.cycleSeconds = -1;
           c.messages = host::Variant();  // the cycle time is tested before the array
         },
     .errorNumber = 0,
     .errorText = "",
     .boxes = {"The value in A_7_AB_1_MessageCycleTimeSeconds is less than 1 second."},
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "MessagesNotAnArray",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // The text itself would be a fine message, but a lone String is not an array. The
           // report quotes the type name of what was passed.
           c.messages = host::Variant::FromString(u"Please Wait.");
         },
     .errorNumber = 9,
     .errorText =
         "The parameter A_7_AB_1_MessageArray to F_7_AB_1_RunholdEnhanced is not an array.\r\n"
         "Its TypeName is: 'String'.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "MessagesEmpty",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // A default-made Variant is Empty, which fails the same array test as a String and
           // differs only in the type name reported.
           c.messages = host::Variant();
         },
     .errorNumber = 9,
     .errorText =
         "The parameter A_7_AB_1_MessageArray to F_7_AB_1_RunholdEnhanced is not an array.\r\n"
         "Its TypeName is: 'Empty'.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "MessagesUnallocated",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // This is an array, so it gets past the test for error 9, but it has no bounds yet and
           // is stopped by the next one.
           c.messages = host::Variant::FromArray(host::VariantArray::Unallocated(u"String"));
         },
     .errorNumber = 10,
     .errorText = "The array A_7_AB_1_MessageArray is an unallocated array.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "FirstMessageNotAString",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // The array starts at 1, so the type test has to read the element at the array's own
           // lower bound; there is no element 0. The Long stands first and a proper String second,
           // which shows that the first element alone is enough for a refusal.
           c.messages = host::Variant::FromArray(host::VariantArray::OfElements(
               1, {host::Variant::FromLong(7), host::Variant::FromString(u"Please Wait.")}));
         },
     .errorNumber = 11,
     .errorText = "The array A_7_AB_1_MessageArray is an does not contains String type values.",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "MessagesWithNoElementRaise",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // Bounds 0 to -1 give -1 - 0 + 1 = 0 elements. The array counts as allocated, so error
           // 10 does not apply, and the call raises for want of a first element. The raise comes
           // before the stored messages are replaced.
           c.messages =
               host::Variant::FromArray(host::VariantArray::WithBounds({{0, -1}}, u"String"));
         },
     .raises = host::run_error::kSubscriptOutOfRange,
     .errorNumber = 0,
     .errorText = "",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "TwoDimensionalMessagesRaise",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // Each dimension holds two elements, so nothing is missing here. The raise comes from
           // reading a two-dimensional array with a single subscript.
           c.messages = host::Variant::FromArray(
               host::VariantArray::WithBounds({{0, 1}, {0, 1}}, u"String"));
         },
     .raises = host::run_error::kSubscriptOutOfRange,
     .errorNumber = 0,
     .errorText = "",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"}},
    {.name = "TimerPeriodOverflowRaises",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // The smallest cycle time that overflows once turned into milliseconds: 2147484 * 1000
           // = 2147484000, above the Long limit of 2147483647, while 2147483 * 1000 still fits.
           // The messages have been copied by this point.
           c.cycleSeconds = 2147484;
         },
     .raises = host::run_error::kOverflow,
     .errorNumber = 0,
     .errorText = "",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"},
     .messages = MessagesAfter::kCopied},
    {.name = "SetTimerFails",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // The command line remains stored and no end message is written, so this failure
           // returns without passing through the common end.
           t.fake.FailNext(host::fake::Call::kSetTimer, 8);
         },
     .errorNumber = 17,
     .errorText = std::string("An error occurred setting the Windows Timer with SetTimer.\r\n"
                              "System Error Number: 8\r\nDescription:         ") +
                  kNotEnoughMemoryText,
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"},
     .messages = MessagesAfter::kCopied},
    {.name = "LaunchFails",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           c.commandLine = u"NoSuchProgram.exe /x";
           // The launch fails with two numbers, run error 53 and system error 2, and the report
           // must quote both, each with its own description.
           t.fake.QueueLaunch(FakeHost::LaunchRaising(host::run_error::kFileNotFound, 2));
         },
     .errorNumber = 12,
     .errorText =
         std::string("The Shell command failed with command line \"NoSuchProgram.exe /x\"\r\n"
                     "Run Error:         53\r\nError Description: File not found\r\n"
                     "System Error:      2\r\nError Description: ") +
         kFileNotFoundText,
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"},
     .messages = MessagesAfter::kCopied},
    {.name = "OpenProcessFails",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // Without a process handle there is nothing to wait on, so the call gives up before its
           // waiting loop. Like a failed launch, it leaves the command line stored and writes no
           // end message.
           t.fake.FailNext(host::fake::Call::kOpenProcess, 87);
         },
     .errorNumber = 13,
     .errorText = std::string("An error occurred with OpenProcess.\r\nSystem Error:      87\r\n"
                              "Error Description: ") +
                  kInvalidParameterText,
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing"},
     .messages = MessagesAfter::kCopied},
    {.name = "WaitAbandoned",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // From here on the failure comes while the run is waiting. Such a run goes through the
           // common end, so the command line is cleared and the end message follows "Initializing"
           // in the window, although the call returns false.
           LoopWaitFailsWith(t, host::win::kWaitAbandoned);
         },
     .errorNumber = 14,
     .errorText =
         std::string(
             "An error occurred with the WaitForSingleObject function call: WAIT_ABANDONED.\r\n"
             "System Error Number: 6\r\nError Description:   ") +
         kInvalidHandleText,
     .commandLine = CommandLineAfter::kCleared,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing", kEndMessage},
     .messages = MessagesAfter::kCopied},
    {.name = "WaitFailed",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           LoopWaitFailsWith(t, host::win::kWaitFailed);
         },
     .errorNumber = 15,
     .errorText =
         std::string("An error occurred with the WaitForSingleObject function call: WAIT_FAILED\r\n"
                     "System Error Number: 6\r\nError Description:   ") +
         kInvalidHandleText,
     .commandLine = CommandLineAfter::kCleared,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing", kEndMessage},
     .messages = MessagesAfter::kCopied},
    {.name = "WaitUnexpected",
     .arrange =
         [](EnhancedTest& t, EnhancedCall& c) {
           c = t.WindowCall();
           // A value that is none of the documented wait results, so it must land in the branch
           // for unexpected answers.
           LoopWaitFailsWith(t, 0x1234);
         },
     .errorNumber = 16,
     .errorText =
         std::string("An unexpected error occurred with the WaitForSingleObject function call.\r\n"
                     "System Error Number: 6\r\nError Description:   ") +
         kInvalidHandleText,
     .commandLine = CommandLineAfter::kCleared,
     .target = TargetAfter::kWindow,
     .targetShows = {"Initializing", kEndMessage},
     .messages = MessagesAfter::kCopied},
    {.name = "ControlWithoutParentRaises",
     .arrange =
         [](EnhancedTest&, EnhancedCall& c) {
           // The label has a usable Caption but was made without a parent, so the search for its
           // form raises at the first step. The control has been stored by then.
           c.control = std::make_shared<FakeObject>(
               FakeObjectArgs{.typeName = u"Label",
                              .isControl = true,
                              .properties = {{u"Caption", host::Variant::FromString(u"")}}});
         },
     .raises = host::run_error::kNoSuchProperty,
     .errorNumber = 0,
     .errorText = "",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kControlBeforeClimb},
    {.name = "ControlInFrameWithoutFormRaises",
     .arrange =
         [](EnhancedTest&, EnhancedCall& c) {
           // One step further than the row above: the label has a parent, but the frame's own
           // parent is null. The climb therefore raises a different number.
           c.control = host::fake::MakeLabel(host::fake::MakeFrame(nullptr));
         },
     .raises = host::run_error::kObjectNotSet,
     .errorNumber = 0,
     .errorText = "",
     .commandLine = CommandLineAfter::kStored,
     .target = TargetAfter::kControlBeforeClimb},
};

// Runs each row after a finished earlier run, which gives the window target, the messages and the
// exit code known values to be kept or replaced.
class FailureTableTest : public EnhancedTest, public ::testing::WithParamInterface<FailureRow> {
 protected:
  // A finished run leaves a window target behind, so that "unchanged" is visible.
  void LeaveEarlierWindowTarget() {
    EnhancedCall earlier = WindowCall();
    earlier.commandLine = u"Earlier.exe";
    // Differs from the texts a call passes by default, so a copied array can be told from one that
    // was left alone.
    earlier.messages = Strings(0, {"Earlier."});
    NextProgramRunsFor(0);
    ASSERT_EQ(earlier.Run(), host::kTrue);
  }
};

TEST_P(FailureTableTest, ReportsAndLeavesStateAsDocumented) {
  const FailureRow& row = GetParam();
  LeaveEarlierWindowTarget();
  EnhancedCall call;
  // Must follow the earlier run, which would otherwise use up the one-time faults and launches
  // that the row sets up.
  row.arrange(*this, call);

  std::optional<host::Boolean> result;
  std::optional<std::int32_t> raised;
  StateSnapshot before{};
  StateSnapshot after{};
  host::Boolean runningQueryAfter = 0;
  Text commandLineQueryAfter;
  std::size_t firstBox = 0;
  // Makes the call and records its surroundings. It is run either directly or from the pump of a
  // waiting run, so everything to be compared later is captured here; once an outer run has
  // returned, the state would show its end instead. The locals are held by reference and outlive
  // both uses.
  auto probe = [&] {
    before = StateSnapshot::Take();
    // Remembers how many boxes there were, so that only those shown by this call are compared.
    firstBox = fake.MessageBoxes().size();
    try {
      result = call.Run();
    } catch (const host::RuntimeError& error) {
      // The result stays unset when the call raises, which keeps a raise apart from a returned
      // false.
      raised = error.Number();
    }
    after = StateSnapshot::Take();
    runningQueryAfter = F_7_AB_1_IsRunholdEnhancedRunning();
    commandLineQueryAfter = F_7_AB_1_RunholdEnhancedCommandLine();
  };

  if (row.insideRun) {
    EnhancedCall outer = WindowCall();
    // Launches are taken in the order queued: the outer run gets the 700 ms program, and the spare
    // one is left for the probe.
    NextProgramRunsFor(700);  // ends in the loop's first wait, whose pump makes the probe
    NextProgramRunsFor(0);    // should the probe wrongly launch, it must not wait forever
    fake.QueuePumpAction(probe);
    EXPECT_EQ(outer.Run(), host::kTrue) << "the waiting run must go on unaffected";
    EXPECT_EQ(outer.errorNumber, error::kNone);
    EXPECT_EQ(outer.errorText, u"");
    // The program ends at 700 ms, well before the first status change at 3 seconds, so no status
    // text comes between these two.
    EXPECT_EQ(WindowWrites(outer.window), (std::vector<std::string>{"Initializing", kEndMessage}));
    // Also proves that the probe ran inside the waiting run, because an untouched snapshot has a
    // zero here.
    EXPECT_TRUE(before.running);
  } else {
    probe();
  }

  if (row.raises) {
    EXPECT_EQ(raised, row.raises);
  } else {
    EXPECT_FALSE(raised.has_value()) << "raised " << raised.value_or(0);
    // An unset optional is not equal to kFalse, so this fails as well if the probe never ran.
    EXPECT_EQ(result, host::kFalse);
  }
  // Checked for raising rows too: the stale -1 and "stale" must have become 0 and an empty text
  // before the raise leaves the call.
  EXPECT_EQ(call.errorNumber, row.errorNumber);
  EXPECT_EQ(U8(call.errorText), ExpandHandle(row.errorText, call.window));
  EXPECT_EQ(BoxPrompts(fake, firstBox), row.boxes);
  ExpectUntitledOkBoxes(fake);

  // Compared with the value just before the call, not with false, because a refused nested call
  // must leave the outer run marked as running.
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
  EXPECT_EQ(TextsGivenTo(*this, call), row.targetShows);
  // For kCopied, the caller's own array is read with the same helper as the stored one, so both
  // sides list their texts from the lower bound up.
  EXPECT_EQ(after.messages,
            row.messages == MessagesAfter::kCopied ? TextsOf(call.messages) : before.messages);
  // No row gets a text into its control, so the property name is the one that the earlier run
  // left.
  EXPECT_EQ(after.targetPropertyName, before.targetPropertyName);
  // The earlier run's exit code goes with any other end; a busy refusal changes nothing.
  ASSERT_TRUE(before.exitCode.has_value());
  EXPECT_EQ(after.exitCode, row.insideRun ? before.exitCode : std::nullopt);
  switch (row.target) {
    case TargetAfter::kUnchanged:
      EXPECT_EQ(after.targetWindow, before.targetWindow);
      EXPECT_EQ(after.targetControl, before.targetControl);
      EXPECT_EQ(after.formWindow, before.formWindow);
      break;
    case TargetAfter::kWindow:
      EXPECT_EQ(after.targetWindow, call.window);
      // A window target does not clear the control fields, which keep whatever they held before
      // the call.
      EXPECT_EQ(after.targetControl, before.targetControl);
      EXPECT_EQ(after.formWindow, before.formWindow);
      break;
    case TargetAfter::kControl:
      // Choosing a control sets the window target to 0, so the earlier run's window must be gone.
      // The form's window is the one AddForm noted last, as the row did not keep it.
      EXPECT_EQ(after.targetWindow, 0);
      EXPECT_EQ(after.targetControl, call.control);
      EXPECT_EQ(after.formWindow, lastFormWindow);
      break;
    case TargetAfter::kControlBeforeClimb:
      // The raise comes between storing the control and finding its form. The new control
      // therefore stands beside the earlier window, which is cleared only after a successful
      // climb.
      EXPECT_EQ(after.targetControl, call.control);
      EXPECT_EQ(after.targetWindow, before.targetWindow);
      EXPECT_EQ(after.formWindow, before.formWindow);
      break;
  }
  // For a probe made inside another run, this comes after that run has returned, so its handles
  // and timer are counted as well.
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Enhanced, FailureTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<FailureRow>& info) {
                           // GoogleTest uses this as the test's suffix, so row names must be
                           // unique and hold only letters, digits and underscores.
                           return std::string(info.param.name);
                         });

}  // namespace
}  // namespace enhanced_test
