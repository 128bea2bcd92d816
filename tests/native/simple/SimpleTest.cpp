/*
 * Drives the simple run-and-wait call against a fake host whose launches, wait results and pumps
 * are scripted, and checks the result, message boxes, stored state and number of waits. A table
 * holds runs that fail, get cancelled or nest another run, and one parameterised test walks it;
 * separate tests cover normal ends, the last error a report reads, an error thrown by a pump and
 * the order of closing and clearing. The unit's state is shared by the whole process, so each test
 * resets it first, and a script has to be queued before the call that uses it.
 */
#include <gtest/gtest.h>

#include <functional>
#include <ostream>
#include <stdexcept>
#include <string>
#include <utility>
#include <vector>

#include "host/fake/FakeHost.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/support/FakeHostChecks.h"

namespace {

using host::Boolean;
using host::kFalse;
using host::kTrue;
using host::Text;
using host::fake::FakeHost;
using modRunholdSimple::F_7_AB_1_CancelRunholdSimple;
using modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning;
using modRunholdSimple::F_7_AB_1_RunholdSimple;
using modRunholdSimple::F_7_AB_1_RunholdSimpleCommandLine;
using modRunholdSimple::ModuleState;
namespace win = host::win;

// Read as milliseconds this is about 49.7 days of fake time, so the run that uses it ends by its
// cancel and not by its program.
constexpr std::uint32_t kNeverEnds = 0xFFFFFFFF;

// Compares three fields and leaves exitCode out, so kIdle also fits after a run that returned True
// and left a code. The table test checks the code through the query instead.
void ExpectState(const ModuleState& expected) {
  const ModuleState& actual = modRunholdSimple::CurrentModuleState();
  EXPECT_EQ(actual.cancelRequested, expected.cancelRequested) << "cancel flag";
  EXPECT_EQ(actual.commandLine, expected.commandLine) << "stored command line";
  EXPECT_EQ(actual.running, expected.running) << "running flag";
}

std::vector<Text> Prompts(const FakeHost& fake) {
  std::vector<Text> prompts;
  for (const auto& box : fake.MessageBoxes()) prompts.push_back(box.prompt);
  return prompts;
}

std::vector<Text> LaunchedCommandLines(const FakeHost& fake) {
  std::vector<Text> lines;
  for (const auto& launch : fake.Launches()) lines.push_back(launch.commandLine);
  return lines;
}

class SimpleTest : public ::testing::Test {
 protected:
  void SetUp() override { modRunholdSimple::ResetModuleStateForTesting(); }
  void TearDown() override {
    ExpectUntitledOkBoxes(fake_);  // every box of this unit
    ExpectHandlesAndTimersBalanced(fake_);
    modRunholdSimple::ResetModuleStateForTesting();
  }

  FakeHost fake_;
  host::ScopedCurrentHost current_{fake_};
};

// ---- Every way a run can end without seeing its program end, and the not-blank edge.

struct FailureCase {
  std::string name;
  Text commandLine;
  std::function<void(FakeHost&)> arrange;
  Boolean result;
  std::vector<Text> prompts;
  ModuleState stateAfter;
  // In launch order, with nested runs and a launch that raised included.
  std::vector<Text> launches;
  // Counts waits on the whole fake, so a nested run's waits add to the outer run's.
  int waits;
};

void PrintTo(const FailureCase& c, std::ostream* out) { *out << c.name; }

const Text kBlank = u"The command line to F_7_AB_1_RunholdSimple is blank.";
const ModuleState kIdle{};
// A blank command line returns before the run touches the flag, so an earlier cancel request is
// still pending afterwards.
const ModuleState kIdleWithPendingCancel{
    .cancelRequested = kTrue, .commandLine = u"", .running = kFalse, .exitCode = std::nullopt};

const Text kZeroIdPrompt =
    u"An error occurred with the Shell command: \r\n\"app.exe\"\r\nError: 0\r\n";
// A launch that gives no usable id ends before OpenProcess, and the command line stays stored;
// runs that reach OpenProcess end with it cleared.
const ModuleState kAppLaunchedNotWaiting{.cancelRequested = kFalse,
                                         .commandLine = u"app.exe",
                                         .running = kFalse,
                                         .exitCode = std::nullopt};

FakeHost::Launch ZeroIdLaunch() {
  FakeHost::Launch launch;
  launch.givesZeroId = true;
  return launch;
}

// Takes 64 bits so that a row can pass 1 << 32, which is 0x100000000: not zero itself, but zero
// once cut to its low 32 bits, and so expected to be reported like a zero id.
FakeHost::Launch IdLaunch(std::int64_t processId) {
  FakeHost::Launch launch;
  launch.processId = processId;
  return launch;
}

// Captures the launch by value, because the parameter is gone by the time the test calls the
// returned function.
std::function<void(FakeHost&)> Queue(FakeHost::Launch launch) {
  return [launch](FakeHost& fake) { fake.QueueLaunch(launch); };
}

void RequestCancel() { EXPECT_TRUE(F_7_AB_1_CancelRunholdSimple().IsEmpty()); }

std::vector<FailureCase> FailureCases() {
  return {
      {.name = "EmptyIsBlank",
       .commandLine = u"",
       .arrange = [](FakeHost&) {},
       .result = kFalse,
       .prompts = {kBlank},
       .stateAfter = kIdle,
       .launches = {},
       .waits = 0},
      {.name = "SpacesAreBlankAndLeaveAPendingCancel",
       .commandLine = u"   ",
       .arrange = [](FakeHost&) { RequestCancel(); },
       .result = kFalse,
       .prompts = {kBlank},
       .stateAfter = kIdleWithPendingCancel,
       .launches = {},
       .waits = 0},
      {.name = "TabsOnlyAreNotBlank",
       .commandLine = u"\t\t",
       .arrange = [](FakeHost& fake) { fake.QueueLaunch(FakeHost::ProgramEndingAfter(100)); },
       .result = kTrue,
       .prompts = {},
       .stateAfter = kIdle,
       .launches = {u"\t\t"},
       .waits = 1},
      {.name = "LaunchRaises",
       .commandLine = u"  missing.exe ",
       .arrange =
           [](FakeHost& fake) {
             // The request survives a launch that raises: the expected state keeps both the flag
             // and the command line, outer spaces included.
             RequestCancel();
             fake.QueueLaunch(FakeHost::LaunchRaising());
           },
       .result = kFalse,
       .prompts = {u"An error occurred with the Shell command: \r\n\"  missing.exe \"\r\n"
                   u"Error: 53\r\nFile not found"},
       .stateAfter = {.cancelRequested = kTrue,
                      .commandLine = u"  missing.exe ",
                      .running = kFalse,
                      .exitCode = std::nullopt},
       .launches = {u"  missing.exe "},
       .waits = 0},
      {.name = "LaunchGivesProcessIdZero",
       .commandLine = u"app.exe",
       .arrange = Queue(ZeroIdLaunch()),
       .result = kFalse,
       .prompts = {kZeroIdPrompt},
       .stateAfter = kAppLaunchedNotWaiting,
       .launches = {u"app.exe"},
       .waits = 0},
      {.name = "LaunchGivesAnIdThatNarrowsToZero",
       .commandLine = u"app.exe",
       .arrange = Queue(IdLaunch(std::int64_t{1} << 32)),
       .result = kFalse,
       .prompts = {kZeroIdPrompt},
       .stateAfter = kAppLaunchedNotWaiting,
       .launches = {u"app.exe"},
       .waits = 0},
      {.name = "OpenProcessFails",
       .commandLine = u"app.exe",
       .arrange =
           [](FakeHost& fake) {
             // Here the request does not survive: once OpenProcess has been tried, even a failure
             // clears the flag and the command line, so the state ends idle.
             RequestCancel();
             fake.FailNext(host::fake::Call::kOpenProcess, 5);
             fake.SetSystemMessage(5, "Access is denied.\r\n");
           },
       .result = kFalse,
       .prompts = {u"An error occurred with OpenProcess.\r\nSystem Error Number: 5\r\n"
                   u"Error Description:   Access is denied.\r\n"},
       .stateAfter = kIdle,
       .launches = {u"app.exe"},
       .waits = 0},
      {.name = "WaitAbandonedAfterAFirstWaitThatIsNotExamined",
       .commandLine = u"app.exe",
       .arrange =
           [](FakeHost& fake) {
             fake.SetSystemMessage(6, "The handle is invalid.\r\n");
             // The first answer is a failure too, but the run goes on to a second wait and reports
             // that one; hence 2 waits and a prompt that names WAIT_ABANDONED alone.
             fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject,
                                  {{win::kWaitFailed, 6}, {win::kWaitAbandoned, 6}});
           },
       .result = kFalse,
       .prompts = {u"An error occurred with the WaitForSingleObject function call: "
                   u"WAIT_ABANDONED.\r\nSystem Error Number: 6\r\n"
                   u"Error Description:   The handle is invalid.\r\n"},
       .stateAfter = kIdle,
       .launches = {u"app.exe"},
       .waits = 2},
      {.name = "WaitFailed",
       .commandLine = u"app.exe",
       .arrange =
           [](FakeHost& fake) {
             // Two timeouts keep the loop going and the third wait fails. For error -1 the prompt
             // carries a fixed text, where error 6 above gives the system's message.
             fake.AnswerNextOddly(
                 host::fake::Call::kWaitForSingleObject,
                 {{win::kWaitTimeout, 0}, {win::kWaitTimeout, 0}, {win::kWaitFailed, -1}});
           },
       .result = kFalse,
       .prompts = {u"An error occurred with the WaitForSingleObject function call: WAIT_FAILED\r\n"
                   u"System Error Number: -1\r\n"
                   u"Error Description:   NO ERROR DESCRIPTION AVAILABLE"},
       .stateAfter = kIdle,
       .launches = {u"app.exe"},
       .waits = 3},
      {.name = "WaitGivesAnUnexpectedValue",
       .commandLine = u"app.exe",
       .arrange =
           [](FakeHost& fake) {
             // 0x1 is none of the results WaitForSingleObject documents, so it lands in the report
             // for unexpected values; error 0 leaves the description empty.
             fake.AnswerNextOddly(host::fake::Call::kWaitForSingleObject,
                                  {{win::kWaitTimeout, 0}, {0x1, 0}});
           },
       .result = kFalse,
       .prompts = {u"An unexpected error occurred with the WaitForSingleObject function call.\r\n"
                   u"System Error Number: 0\r\nError Description:   "},
       .stateAfter = kIdle,
       .launches = {u"app.exe"},
       .waits = 2},
      {.name = "CancelDuringTheWaitEndsItWithNoFurtherWait",
       .commandLine = u"app.exe",
       .arrange = [](FakeHost& fake) { fake.QueuePumpAction(RequestCancel); },
       .result = kFalse,
       .prompts = {},
       .stateAfter = kIdle,
       .launches = {u"app.exe"},
       .waits = 2},
      {.name = "PendingCancelEndsTheNextRunAfterItsFirstWait",
       .commandLine = u"app.exe",
       .arrange = [](FakeHost&) { RequestCancel(); },
       .result = kFalse,
       .prompts = {},
       .stateAfter = kIdle,
       .launches = {u"app.exe"},
       .waits = 1},
      {.name = "NestedCallSharesTheStateAndTheOuterRunStillSeesItsEnd",
       .commandLine = u"outer.exe",
       .arrange =
           [](FakeHost& fake) {
             // Launches are taken in queue order: outer.exe gets 3000 ms and inner.exe 1200 ms.
             // The outer run waits twice before its first pump, the nested run three times until
             // its end, and the outer run twice more, which makes 7.
             fake.QueueLaunch(FakeHost::ProgramEndingAfter(3000));
             fake.QueueLaunch(FakeHost::ProgramEndingAfter(1200));
             fake.QueuePumpAction([] {  // the outer run's first pump
               EXPECT_EQ(F_7_AB_1_RunholdSimpleCommandLine(), u"outer.exe");
               EXPECT_EQ(F_7_AB_1_RunholdSimple(u"inner.exe"), kTrue);
               // The outer run is still waiting, yet the unit reports no run in progress.
               EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), kFalse);
               EXPECT_EQ(F_7_AB_1_RunholdSimpleCommandLine(), u"");
             });
             // Queued second, yet it runs in the nested run, because that run pumps before the
             // outer run's first action has returned.
             fake.QueuePumpAction([] {  // the nested run's first pump
               EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), kTrue);
               EXPECT_EQ(F_7_AB_1_RunholdSimpleCommandLine(), u"inner.exe");
             });
           },
       .result = kTrue,
       .prompts = {},
       .stateAfter = kIdle,
       .launches = {u"outer.exe", u"inner.exe"},
       .waits = 7},
      {.name = "CancelInsideANestedCallEndsOnlyTheNestedWait",
       .commandLine = u"outer.exe",
       .arrange =
           [](FakeHost& fake) {
             fake.QueueLaunch(FakeHost::ProgramEndingAfter(3000));
             fake.QueueLaunch(FakeHost::ProgramEndingAfter(kNeverEnds));
             fake.QueuePumpAction([] { EXPECT_EQ(F_7_AB_1_RunholdSimple(u"inner.exe"), kFalse); });
             // Taken by the nested run's first pump. That run clears the flag as it ends, so the
             // outer wait goes on to 3000 ms: 2 outer waits, 2 nested and 2 outer again make 6.
             fake.QueuePumpAction(RequestCancel);
           },
       .result = kTrue,
       .prompts = {},
       .stateAfter = kIdle,
       .launches = {u"outer.exe", u"inner.exe"},
       .waits = 6},
  };
}

class SimpleFailureTest : public SimpleTest, public ::testing::WithParamInterface<FailureCase> {};

TEST_P(SimpleFailureTest, ResultMessagesStateAndHandles) {
  const FailureCase& c = GetParam();
  c.arrange(fake_);

  EXPECT_EQ(F_7_AB_1_RunholdSimple(c.commandLine), c.result);

  EXPECT_EQ(Prompts(fake_), c.prompts);
  ExpectState(c.stateAfter);
  EXPECT_EQ(LaunchedCommandLines(fake_), c.launches);
  EXPECT_EQ(fake_.WaitCount(), c.waits);
  // The programs here end with the fake's default code, 0.
  const host::Variant exitCode = modRunholdSimple::F_7_AB_1_RunholdSimpleExitCode();
  if (c.result == kTrue) {
    ASSERT_FALSE(exitCode.IsEmpty());
    EXPECT_EQ(exitCode.ToLong(), 0);
  } else {
    EXPECT_TRUE(exitCode.IsEmpty()) << "a call that did not see its program end";
  }
}

INSTANTIATE_TEST_SUITE_P(Table, SimpleFailureTest, ::testing::ValuesIn(FailureCases()),
                         [](const ::testing::TestParamInfo<FailureCase>& info) {
                           return info.param.name;
                         });

// ---- Runs that see their program end.

TEST_F(SimpleTest, ProgramEndingWithinTheFirstWaitIsTrueWithoutAPump) {
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(200));

  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"quick.exe"), kTrue);

  // The first wait is not followed by a pump, so a program that ends within it gives handlers no
  // chance to run.
  EXPECT_EQ(fake_.PumpCount(), 0);
  EXPECT_EQ(fake_.WaitCount(), 1);
  EXPECT_EQ(fake_.NowMs(), 200u);
  ASSERT_EQ(fake_.OpenProcessCalls().size(), 1u);
  const auto& open = fake_.OpenProcessCalls()[0];
  EXPECT_EQ(open.desiredAccess, win::kSynchronize);
  EXPECT_FALSE(open.inheritHandle);
  EXPECT_EQ(open.processId, fake_.Launches()[0].processId);
  EXPECT_TRUE(fake_.MessageBoxes().empty());
  ExpectState(kIdle);
}

TEST_F(SimpleTest, SeveralSecondRunAnswersTheQueriesWhileItWaits) {
  const Text commandLine = u" notepad.exe  ";
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(3200));
  std::vector<std::pair<Boolean, Text>> seenInPumps;
  // Runs in every pump, unlike a queued action that serves one, and collects the answers so they
  // can be checked after the call returns.
  fake_.SetEveryPumpAction([&] {
    seenInPumps.emplace_back(F_7_AB_1_IsRunholdSimpleRunning(),
                             F_7_AB_1_RunholdSimpleCommandLine());
  });

  EXPECT_EQ(F_7_AB_1_RunholdSimple(commandLine), kTrue);

  // One first wait, then 500 ms passes until the end at 3200: 6 waits, each pumped.
  EXPECT_EQ(fake_.WaitCount(), 7);
  EXPECT_EQ(fake_.PumpCount(), 6);
  // Stops before the loop when the count is off; an empty list would pass the loop without
  // checking anything.
  ASSERT_EQ(seenInPumps.size(), 6u);
  for (const auto& seen : seenInPumps) {
    EXPECT_EQ(seen.first, kTrue);
    EXPECT_EQ(seen.second, commandLine);
  }
  EXPECT_EQ(LaunchedCommandLines(fake_), std::vector<Text>{commandLine});
  EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), kFalse);
  EXPECT_EQ(F_7_AB_1_RunholdSimpleCommandLine(), u"");
  EXPECT_TRUE(fake_.MessageBoxes().empty());
}

TEST_F(SimpleTest, CancelInThePumpOfAWaitThatReportedTheEndStillGivesTrue) {
  // 700 ms falls in the second wait. That wait reports the end before its pump raises the cancel,
  // so the end wins and the flag is cleared with the rest.
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(700));
  fake_.QueuePumpAction(RequestCancel);

  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), kTrue);

  EXPECT_EQ(fake_.WaitCount(), 2);
  ExpectState(kIdle);
}

// ---- What the wait-failure report reads, and what the pump may throw.

TEST_F(SimpleTest, WaitFailureReportsTheLastErrorLeftByThePump) {
  fake_.SetSystemMessage(6, "The handle is invalid.\r\n");
  fake_.SetSystemMessage(1400, "Invalid window handle.\r\n");
  fake_.AnswerNextOddly(host::fake::Call::kWaitForSingleObject,
                        {{win::kWaitTimeout, 0}, {win::kWaitFailed, 6}});
  // The wait leaves 6, then its pump sets 1400 before the report reads the last error, so the
  // prompt shows 1400 and its message.
  fake_.QueuePumpAction([this] { fake_.SetLastSystemError(1400); });  // a handler's API call

  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), kFalse);

  EXPECT_EQ(Prompts(fake_),
            std::vector<Text>{
                u"An error occurred with the WaitForSingleObject function call: WAIT_FAILED\r\n"
                u"System Error Number: 1400\r\nError Description:   Invalid window handle.\r\n"});
}

TEST_F(SimpleTest, ARunTimeErrorOutOfThePumpDoesNotReachTheCaller) {
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(1200));
  // Thrown in the first pump. The run swallows it and waits on, so the second pump still comes and
  // the end at 1200 ms gives True.
  fake_.QueuePumpAction([] { throw host::RuntimeError(5, u"Invalid procedure call or argument"); });

  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), kTrue);

  EXPECT_EQ(fake_.PumpCount(), 2);
  ExpectState(kIdle);
}

// ---- The end of a run closes the handle before it clears the state.

class StateAtCloseHost : public FakeHost {
 public:
  std::int32_t CloseHandle(host::ProcessHandle handle) override {
    // push_back copies the state, so the snapshot keeps its values when the run clears the
    // module's own fields afterwards.
    statesAtClose.push_back(modRunholdSimple::CurrentModuleState());
    return FakeHost::CloseHandle(handle);
  }
  std::vector<ModuleState> statesAtClose;
};

TEST(SimpleEndOfRunTest, CloseHandleComesBeforeTheStateIsCleared) {
  // No fixture here, because SimpleTest installs a plain FakeHost; the resets at both ends stand
  // in for its SetUp and TearDown.
  modRunholdSimple::ResetModuleStateForTesting();
  StateAtCloseHost fake;
  host::ScopedCurrentHost current(fake);
  // With a cancel pending at the close, the three fields checked below differ from idle, so a
  // clear that came too early would show in each of them.
  fake.QueuePumpAction(RequestCancel);

  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), kFalse);

  ASSERT_EQ(fake.statesAtClose.size(), 1u);
  EXPECT_EQ(fake.statesAtClose[0].running, kTrue);
  EXPECT_EQ(fake.statesAtClose[0].commandLine, u"app.exe");
  EXPECT_EQ(fake.statesAtClose[0].cancelRequested, kTrue);
  ExpectState(kIdle);
  modRunholdSimple::ResetModuleStateForTesting();
}

// ---- Without a host: a wiring mistake that says so, and nothing started.

TEST(SimpleWithoutHostTest, CallThrowsLogicErrorAndTheCompanionsStillAnswer) {
  modRunholdSimple::ResetModuleStateForTesting();
  // No ScopedCurrentHost is in place, so the call has no host to use. The error is a logic_error
  // and comes out to the caller, unlike a RuntimeError thrown in a pump.
  EXPECT_THROW(F_7_AB_1_RunholdSimple(u"app.exe"), std::logic_error);
  EXPECT_THROW(F_7_AB_1_RunholdSimple(u"  "), std::logic_error) << "the blank box needs a host";
  EXPECT_TRUE(F_7_AB_1_CancelRunholdSimple().IsEmpty());
  EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), kFalse);
  // The cancel works on module state alone, so the request is recorded without a host; the reset
  // that follows takes it back.
  EXPECT_EQ(modRunholdSimple::CurrentModuleState().cancelRequested, kTrue);
  modRunholdSimple::ResetModuleStateForTesting();
}

}  // namespace
