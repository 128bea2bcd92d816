// The run itself: the wait loop's pacing and pumps, cancels at each point where one can
// arrive, wait errors, and the clean-up at the common end when parts of it fail.
#include "EnhancedFixture.h"
#include "tests/support/RuntimeErrorNumber.h"

namespace enhanced_test {
namespace {

using namespace modRunholdEnhanced;

// Covers one run from launch to clean-up against a fake clock and a scripted program. The order
// that the tests pin down is: write "Initializing", launch, wait once, then repeat a wait and a
// pump until the program ends, a wait fails or a cancel is found, and finish at the common end.
// The first wait has no pump after it, which is why pump counts are one below wait counts. Program
// length and pump actions are scripted before Run, and whatever must happen during the run happens
// inside a pump.
class WaitAndCancelTest : public EnhancedTest {
 public:
  // Holds only where the run got as far as the common end. A failed launch does not: there the
  // cancel request survives, as CancelPendingStaysPendingAfterALaunchFailure shows.
  void ExpectIdleAfterCommonEnd() {
    EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
    EXPECT_EQ(F_7_AB_1_RunholdEnhancedCommandLine(), u"");
    EXPECT_EQ(CurrentModuleState().cancelRequested, host::kFalse);
  }
};

TEST_F(WaitAndCancelTest, ProgramEndingInTheFirstWaitIsSeenWithoutAPump) {
  EnhancedCall call = WindowCall();
  call.commandLine = u"  Notepad.exe  /p ";  // handed over untrimmed
  // 200 ms falls within the first 500 ms wait, so that wait already succeeds and the loop with its
  // pump is never entered.
  NextProgramRunsFor(200);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(call.errorText, u"");
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing", kEndMessage}));
  EXPECT_EQ(fake.PumpCount(), 0);
  EXPECT_EQ(fake.WaitCount(), 1);
  ASSERT_EQ(fake.Launches().size(), 1u);
  EXPECT_EQ(fake.Launches()[0].commandLine, call.commandLine);
  ASSERT_EQ(fake.OpenProcessCalls().size(), 1u);
  EXPECT_EQ(fake.OpenProcessCalls()[0].desiredAccess, host::win::kSynchronize);
  EXPECT_FALSE(fake.OpenProcessCalls()[0].inheritHandle);
  EXPECT_EQ(fake.OpenProcessCalls()[0].processId, LastProcessId());
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

// The test form's own run: 3-second cycle, 500 ms waits, a program of about 10 seconds.
TEST_F(WaitAndCancelTest, TenSecondRunShowsThreeStatusTextsThenTheEndMessage) {
  const Form form = AddForm();
  auto text1 = host::fake::MakeTextBox(form.form, fake.AddWindow());
  EnhancedCall call;
  call.control = text1;
  NextProgramRunsFor(10000);
  std::uint32_t period = 0;
  // The timer exists only while the run is active, so its period has to be read from inside a
  // pump.
  fake.QueuePumpAction(
      [this, &period] { period = fake.TimerPeriod(CurrentModuleState().timerId); });
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(period, 3000u);
  std::vector<std::string> writes;
  for (const FakeObject::Write& write : text1->Writes()) {
    writes.push_back(U8(write.name) + "=" + U8(write.value));
  }
  // Ticks fall due at 3000, 6000 and 9000 ms. The index moves on from 0 before each write, so the
  // second text comes first and the first one last.
  EXPECT_EQ(writes, (std::vector<std::string>{"Text=Initializing", "Text=Running Notepad.",
                                              "Text=Close NotePad when done.", "Text=Please Wait.",
                                              std::string("Text=") + kEndMessage}));
  EXPECT_EQ(fake.NowMs(), 10000u);
  // 10000 ms in waits of 500 ms make 20, and the twentieth is the one that sees the program end.
  EXPECT_EQ(fake.WaitCount(), 20);
  EXPECT_EQ(fake.PumpCount(), 19) << "every wait but the first is followed by one pump";
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

struct IntervalRow {
  std::int32_t given;
  std::uint64_t used;
};

void PrintTo(const IntervalRow& row, std::ostream* out) { *out << row.given << " ms"; }

class WaitIntervalTest : public WaitAndCancelTest,
                         public ::testing::WithParamInterface<IntervalRow> {};

TEST_P(WaitIntervalTest, EachWaitLastsTheIntervalInUse) {
  EnhancedCall call = WindowCall();
  call.waitMilliseconds = GetParam().given;
  // Cancelling in the first pump fixes the run at two waits, the first one and the loop's, so the
  // clock reads twice the interval: 1000 ms for 0 or -5, which are replaced by 500, and 2 ms for
  // 1.
  fake.QueuePumpAction([] { F_7_AB_1_CancelRunholdEnhanced(); });
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(fake.WaitCount(), 2);
  EXPECT_EQ(fake.NowMs(), 2 * GetParam().used);
}

INSTANTIATE_TEST_SUITE_P(Enhanced, WaitIntervalTest,
                         ::testing::Values(IntervalRow{0, 500}, IntervalRow{-5, 500},
                                           IntervalRow{1, 1}, IntervalRow{250, 250}));

TEST_F(WaitAndCancelTest, LargestCycleTimeIsAccepted) {
  EnhancedCall call = WindowCall();
  // 2147483 s is 2147483000 ms, which still fits a signed 32-bit integer (at most 2147483647); one
  // second more would give 2147484000 and would not.
  call.cycleSeconds = 2147483;
  std::uint32_t period = 0;
  fake.QueuePumpAction([this, &period] {
    period = fake.TimerPeriod(CurrentModuleState().timerId);
    F_7_AB_1_CancelRunholdEnhanced();
  });
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(period, 2147483000u);
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(WaitAndCancelTest, CancelDuringTheWaitLeavesTheProgramRunning) {
  EnhancedCall call = WindowCall();
  fake.QueuePumpAction([] {});
  fake.QueuePumpAction([] {
    EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kTrue);
    EXPECT_EQ(F_7_AB_1_RunholdEnhancedCommandLine(), u"Notepad.exe");
    EXPECT_TRUE(F_7_AB_1_CancelRunholdEnhanced().IsEmpty());
  });
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(call.errorText, u"");
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing"}));
  // A cancel gives up the wait and not the program: its process is left alone while the run's own
  // handle and timer are released.
  EXPECT_TRUE(fake.IsProcessRunning(LastProcessId()));
  EXPECT_EQ(fake.WaitCount(), 3);
  EXPECT_EQ(fake.PumpCount(), 2);
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(WaitAndCancelTest, CancelInThePumpAfterTheProgramEndedKeepsTrueButNoEndMessage) {
  EnhancedCall call = WindowCall();
  // The first wait times out at 500 ms and the second ends at 700 ms, so the result is already
  // true when the pump that follows delivers the cancel. The request still counts at the common
  // end, where it only holds back the end message.
  NextProgramRunsFor(700);  // the loop's first wait sees the end
  fake.QueuePumpAction([] { F_7_AB_1_CancelRunholdEnhanced(); });
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing"}));
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(WaitAndCancelTest, CancelPendingFromBeforeTheCallEndsItAtTheFirstTest) {
  // With no run active the request is still stored, and the start of the next run does not clear
  // it. It is looked at right after the first wait, hence one wait and no pump.
  EXPECT_TRUE(F_7_AB_1_CancelRunholdEnhanced().IsEmpty());
  EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  EnhancedCall call = WindowCall();
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(fake.WaitCount(), 1);
  EXPECT_EQ(fake.PumpCount(), 0);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing"}));
  ExpectIdleAfterCommonEnd();

  // Served once, it is gone: the next run waits for its program as usual.
  EnhancedCall next = WindowCall();
  // 1200 ms takes three waits, so a request left over from the previous run would cut this one
  // short and give false.
  NextProgramRunsFor(1200);
  EXPECT_EQ(next.Run(), host::kTrue);
  EXPECT_EQ(WindowWrites(next.window), (std::vector<std::string>{"Initializing", kEndMessage}));
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(WaitAndCancelTest, CancelPendingWhenTheFirstWaitSeesTheEndStillSuppressesTheEndMessage) {
  F_7_AB_1_CancelRunholdEnhanced();
  EnhancedCall call = WindowCall();
  // The program's end takes precedence over the cancel, so the result is true; the request still
  // costs the end message.
  NextProgramRunsFor(0);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing"}));
  ExpectIdleAfterCommonEnd();
}

TEST_F(WaitAndCancelTest, CancelPendingStaysPendingAfterALaunchFailure) {
  F_7_AB_1_CancelRunholdEnhanced();
  EnhancedCall call = WindowCall();
  fake.QueueLaunch(FakeHost::LaunchRaising());
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(call.errorNumber, error::kLaunchFailed);
  // The launch fails before the common end, where a request is cleared, so this one is still there
  // to stop the next run.
  EXPECT_EQ(CurrentModuleState().cancelRequested, host::kTrue);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing"}));
}

struct WaitErrorRow {
  std::uint32_t result;
  std::int32_t errorNumber;
};

void PrintTo(const WaitErrorRow& row, std::ostream* out) { *out << "wait result " << row.result; }

class WaitErrorTest : public WaitAndCancelTest,
                      public ::testing::WithParamInterface<WaitErrorRow> {};

TEST_P(WaitErrorTest, GoesThroughTheCommonEndWithTheEndMessage) {
  EnhancedCall call = WindowCall();
  // The first answer must be a plain timeout, because an error from the first wait is ignored;
  // only the second, taken in the loop, is reported. The 6 is the last error that the text must
  // quote.
  fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject,
                       {{host::win::kWaitTimeout, 0}, {GetParam().result, 6}});
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(call.errorNumber, GetParam().errorNumber);
  EXPECT_NE(call.errorText.find(u"System Error Number: 6\r\n"), Text::npos) << U8(call.errorText);
  EXPECT_EQ(fake.PumpCount(), 1) << "the failed wait is still followed by its pump";
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing", kEndMessage}));
  EXPECT_TRUE(fake.MessageBoxes().empty());
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_P(WaitErrorTest, CancelInTheSamePumpKeepsTheErrorButSuppressesTheEndMessage) {
  EnhancedCall call = WindowCall();
  fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject,
                       {{host::win::kWaitTimeout, 0}, {GetParam().result, 6}});
  fake.QueuePumpAction([] { F_7_AB_1_CancelRunholdEnhanced(); });
  EXPECT_EQ(call.Run(), host::kFalse);
  EXPECT_EQ(call.errorNumber, GetParam().errorNumber);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing"}));
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Enhanced, WaitErrorTest,
                         ::testing::Values(WaitErrorRow{host::win::kWaitAbandoned,
                                                        error::kWaitAbandoned},
                                           WaitErrorRow{host::win::kWaitFailed, error::kWaitFailed},
                                           WaitErrorRow{1, error::kWaitUnexpected},
                                           WaitErrorRow{0x103, error::kWaitUnexpected}));

// Of the first wait only a success counts: any other answer, an error included, leads
// into the loop, whose own wait then sees the program end.
class FirstWaitTest : public WaitAndCancelTest,
                      public ::testing::WithParamInterface<std::uint32_t> {};

TEST_P(FirstWaitTest, AnythingButSuccessGoesOnIntoTheLoop) {
  EnhancedCall call = WindowCall();
  NextProgramRunsFor(700);
  // The last error 6 goes with an answer that is not acted on, so neither it nor the odd result
  // may show in the error number or text.
  fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject, {{GetParam(), 6}});
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(call.errorText, u"");
  EXPECT_EQ(fake.WaitCount(), 2);
  EXPECT_EQ(fake.PumpCount(), 1);
  EXPECT_EQ(WindowWrites(call.window), (std::vector<std::string>{"Initializing", kEndMessage}));
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Enhanced, FirstWaitTest,
                         ::testing::Values(host::win::kWaitTimeout, host::win::kWaitAbandoned,
                                           host::win::kWaitFailed, 1u, 0x103u));

TEST_F(WaitAndCancelTest, KillTimerFailureShowsItsBoxAndTheCleanUpGoesOn) {
  EnhancedCall call = WindowCall();
  call.messages = Strings(0, {"a", "b"});
  NextProgramRunsFor(0);
  fake.FailNext(host::fake::Call::kKillTimer, 87);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(
      BoxPrompts(fake),
      (std::vector<std::string>{std::string("An error occurred with KillTimer.\r\n"
                                            "System Error Number: 87\r\nDescription:         ") +
                                kInvalidParameterText}));
  ExpectUntitledOkBoxes(fake);
  ExpectIdleAfterCommonEnd();
  // The usual balance check is not possible here, since one timer is meant to remain; the process
  // handle must be closed all the same.
  EXPECT_EQ(fake.OpenHandleCount(), 0);
  // The timer could not be stopped: it lives on and keeps writing into the old target.
  EXPECT_EQ(fake.ActiveTimerCount(), 1);
  // The common end leaves target, messages and index stored. No tick came during the run, so this
  // one moves the index from 0 to 1 and writes b after the end message.
  fake.FireTimersNow();
  EXPECT_EQ(WindowWrites(call.window),
            (std::vector<std::string>{"Initializing", kEndMessage, "b"}));
}

TEST_F(WaitAndCancelTest, RefusedEndMessageIsDroppedAndTheCleanUpCompletes) {
  const Form form = AddForm();
  auto text1 = host::fake::MakeTextBox(form.form, fake.AddWindow());
  EnhancedCall call;
  call.control = text1;
  // Refusal starts after "Initializing" is written, so the end message is the first write to be
  // refused. The next wait then sees that the process has ended.
  fake.QueuePumpAction([this, text1] {
    text1->RaiseOnWritesOf(u"Text", host::StandardRuntimeError(host::run_error::kPermissionDenied));
    fake.EndProcess(LastProcessId());
  });
  host::Boolean result = host::kFalse;
  EXPECT_NO_THROW(result = call.Run());
  EXPECT_EQ(result, host::kTrue);
  EXPECT_EQ(call.errorNumber, error::kNone);
  EXPECT_EQ(call.errorText, u"");
  EXPECT_EQ(text1->Writes().size(), 1u);
  ExpectIdleAfterCommonEnd();
  ExpectHandlesAndTimersBalanced(fake);
}

TEST_F(WaitAndCancelTest, ErrorRaisedByAnEventHandlerLeavesTheUnitIdleAndClean) {
  EnhancedCall call = WindowCall();
  // The error leaves Run from within the pump, past the normal end of the loop, so the running
  // flag, the timer and the handle have to be released on that path too.
  fake.QueuePumpAction([] { throw host::StandardRuntimeError(host::run_error::kTypeMismatch); });
  EXPECT_EQ(RuntimeErrorNumberOf([&] { call.Run(); }), host::run_error::kTypeMismatch)
      << "the handler's error should reach the caller";
  EXPECT_EQ(F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  ExpectHandlesAndTimersBalanced(fake);

  EnhancedCall next = WindowCall();
  NextProgramRunsFor(0);
  EXPECT_EQ(next.Run(), host::kTrue) << "the unit must not stay busy";
}

}  // namespace
}  // namespace enhanced_test
