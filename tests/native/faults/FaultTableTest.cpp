// Every host call that a run of either unit makes, failing in each way the seam allows,
// one at a time. A recording run of each path lists its calls; each call site is then
// replayed once per way it can fail, and after every return or throw the invariants of
// CheckedCalls must hold. New steps in a unit join the table by themselves.
#include <gtest/gtest.h>

#include <functional>
#include <map>
#include <ostream>
#include <string>
#include <vector>

#include "host/fake/FakeControls.h"
#include "host/fake/FakeHost.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/support/CheckedCalls.h"
#include "tests/support/FreshUnits.h"
#include "tests/support/SeamFaults.h"

namespace {

using checked_calls::CheckedCalls;
using checked_calls::EnhancedArgs;
using host::fake::Call;
using host::fake::FakeHost;
using host::fake::Fault;
using seam_faults::Failure;
using seam_faults::kOutOfMemory;
using seam_faults::WaysOf;
using Way = Fault::Way;
namespace win = host::win;

std::string Describe(Call call, int nth, const Fault& fault) {
  std::string way;
  switch (fault.way) {
    case Way::kFailure:
      way = "fails with last error " + std::to_string(fault.lastError);
      break;
    case Way::kOddResult:
      way = "gives " + std::to_string(fault.result) + " with last error " +
            std::to_string(fault.lastError);
      break;
    case Way::kRuntimeError:
      way = "raises run-time error " + std::to_string(fault.errorNumber);
      break;
    case Way::kOutOfMemory:
      way = "runs out of memory";
      break;
  }
  return std::string(host::fake::CallName(call)) + " call " + std::to_string(nth) + " " + way;
}

std::string Lines(const std::vector<std::string>& lines) {
  std::string joined;
  for (const std::string& line : lines) joined += line + "\n";
  return joined;
}

// ---- One run on a fresh fake and fresh module state.

struct FakeRun {
  FakeRun() { test_support::SeedSystemTexts(fake); }

  FakeHost fake;
  test_support::ScopedFreshUnits fresh;
  host::ScopedCurrentHost scope{fake};
  CheckedCalls calls{fake};
};

host::Variant StatusTexts() {
  std::vector<host::Variant> texts;
  for (const char16_t* text : {u"Please Wait.", u"Running Notepad.", u"Close NotePad when done."}) {
    texts.push_back(host::Variant::FromString(text));
  }
  return host::Variant::FromArray(host::VariantArray::OfElements(0, std::move(texts), u"String"));
}

// A one-second cycle, so that a run of a few seconds ticks at every pump that is due.
EnhancedArgs WindowTarget(FakeRun& run) {
  EnhancedArgs args;
  args.window = run.fake.AddWindow();
  args.messages = StatusTexts();
  return args;
}

// The test form's text box inside a frame: the climb passes the frame, "Caption" is
// refused and "Text" takes the texts.
EnhancedArgs ControlTarget(FakeRun& run) {
  EnhancedArgs args;
  auto form = host::fake::MakeForm(run.fake.AddWindow());
  auto frame = host::fake::MakeFrame(form);
  args.control = host::fake::MakeTextBox(frame, run.fake.AddWindow());
  args.messages = StatusTexts();
  return args;
}

// ---- The paths, one row each: what the fake is scripted with and the outermost call.

struct Scenario {
  const char* name;
  std::function<void(FakeRun&)> play;
};

void PrintTo(const Scenario& scenario, std::ostream* out) { *out << scenario.name; }

const Scenario kScenarios[] = {
    {"SimpleRunSeesItsProgramEnd",
     [](FakeRun& run) {
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(1700));
       run.calls.Simple(u"app.exe");
     }},
    {"SimpleBlankCommandLine", [](FakeRun& run) { run.calls.Simple(u"   "); }},
    {"SimpleLaunchFailure",
     [](FakeRun& run) {
       run.fake.QueueLaunch(FakeHost::LaunchRaising());
       run.calls.Simple(u"missing.exe");
     }},
    {"SimpleOpenProcessFailure",
     [](FakeRun& run) {
       run.fake.FailNext(Call::kOpenProcess, 5);
       run.calls.Simple(u"app.exe");
     }},
    {"SimpleWaitFailure",
     [](FakeRun& run) {
       run.fake.AnswerNextOddly(Call::kWaitForSingleObject,
                                {{win::kWaitTimeout, 0}, {win::kWaitFailed, 6}});
       run.calls.Simple(u"app.exe");
     }},
    {"SimpleCancelFromAHandler",
     [](FakeRun& run) {
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(5000));
       run.fake.QueuePumpAction([] { modRunholdSimple::F_7_AB_1_CancelRunholdSimple(); });
       run.calls.Simple(u"app.exe");
     }},
    {"SimpleNestedRunFromAHandler",
     [](FakeRun& run) {
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(2500));
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(1200));
       run.fake.QueuePumpAction([&run] { run.calls.Simple(u"inner.exe"); });
       run.calls.Simple(u"outer.exe");
     }},
    {"EnhancedWindowTargetRun",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(2600));
       run.calls.Enhanced(args);
     }},
    {"EnhancedControlTargetRun",
     [](FakeRun& run) {
       EnhancedArgs args = ControlTarget(run);
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(2600));
       run.calls.Enhanced(args);
     }},
    {"EnhancedCycleTimeBelowOneSecond",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       args.cycleSeconds = 0;
       run.calls.Enhanced(args);
     }},
    {"EnhancedMessagesNotAnArray",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       args.messages = host::Variant::FromLong(3);
       run.calls.Enhanced(args);
     }},
    {"EnhancedLaunchFailure",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       run.fake.QueueLaunch(FakeHost::LaunchRaising());
       run.calls.Enhanced(args);
     }},
    {"EnhancedOpenProcessFailure",
     [](FakeRun& run) {
       EnhancedArgs args = ControlTarget(run);
       run.fake.FailNext(Call::kOpenProcess, 5);
       run.calls.Enhanced(args);
     }},
    {"EnhancedWaitFailure",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       run.fake.AnswerNextOddly(Call::kWaitForSingleObject,
                                {{win::kWaitTimeout, 0}, {win::kWaitAbandoned, 6}});
       run.calls.Enhanced(args);
     }},
    {"EnhancedTickWriteFailureBox",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       run.fake.InjectFault(Call::kSetWindowText, 2, Failure(5));  // the first tick's
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(1600));
       run.calls.Enhanced(args);
     }},
    {"EnhancedKillTimerFailureBoxWithATickInsideIt",
     [](FakeRun& run) {
       EnhancedArgs args = WindowTarget(run);
       run.fake.FailNext(Call::kKillTimer, 87);
       // The timer that could not be stopped ticks on while its box is open.
       run.fake.QueueMessageBoxAction([&run] { run.fake.FireTimersNow(); });
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(1100));
       run.calls.Enhanced(args);
     }},
    {"EnhancedRefusesANestedCallRunsASimpleOneAndIsCancelled",
     [](FakeRun& run) {
       EnhancedArgs args = ControlTarget(run);
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(4000));
       run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(700));
       run.fake.QueuePumpAction([&run] {
         EnhancedArgs second = WindowTarget(run);
         run.calls.Enhanced(second);  // refused: one program at a time
         run.calls.Simple(u"other.exe");
       });
       run.fake.QueuePumpAction([] { modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced(); });
       run.calls.Enhanced(args);
     }},
};

// The injected fault itself, at its call: a scripted one of the same way elsewhere in the
// run is listed too, and would prove nothing.
bool Fired(const FakeHost& fake, Call call, int nth, const Fault& fault) {
  for (const FakeHost::FaultFired& fired : fake.FaultsFired()) {
    if (fired.call == call && fired.callNumber == nth && fired.fault.way == fault.way &&
        fired.fault.result == fault.result && fired.fault.lastError == fault.lastError &&
        fired.fault.errorNumber == fault.errorNumber) {
      return true;
    }
  }
  return false;
}

class FaultTableTest : public ::testing::TestWithParam<Scenario> {};

TEST_P(FaultTableTest, EveryCallFailingEachWayKeepsTheInvariants) {
  const Scenario& scenario = GetParam();
  std::vector<Call> calls;
  {
    FakeRun recording;
    scenario.play(recording);
    EXPECT_EQ(Lines(recording.calls.Violations()), "") << "without an injected fault";
    calls = recording.fake.CallLog();
  }
  ASSERT_FALSE(calls.empty());

  std::map<Call, int> seen;
  int faultedRuns = 0;
  for (const Call call : calls) {
    const int nth = ++seen[call];
    for (const Fault& fault : WaysOf(call)) {
      const std::string row = Describe(call, nth, fault);
      FakeRun run;
      run.fake.InjectFault(call, nth, fault);
      scenario.play(run);
      // A replay that never reached the call would check nothing.
      EXPECT_TRUE(Fired(run.fake, call, nth, fault)) << row << ": not reached";
      EXPECT_EQ(Lines(run.calls.Violations()), "") << row;
      EXPECT_EQ(run.calls.OutermostCalls(), 1) << row;
      ++faultedRuns;
    }
  }
  RecordProperty("faulted_runs", faultedRuns);
}

INSTANTIATE_TEST_SUITE_P(Paths, FaultTableTest, ::testing::ValuesIn(kScenarios),
                         [](const ::testing::TestParamInfo<Scenario>& info) {
                           return std::string(info.param.name);
                         });

// What the table found in the simple unit: memory that runs out inside a handler during
// the wait reaches the caller, but leaves no run behind for the close question to ask
// about, and the next run starts clean.
TEST(FaultFindingsTest, OutOfMemoryInTheSimpleWaitLeavesNoRunBehind) {
  FakeRun run;
  run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(5000));
  run.fake.InjectFault(Call::kPumpEvents, 2, kOutOfMemory);
  EXPECT_THROW(modRunholdSimple::F_7_AB_1_RunholdSimple(u"app.exe"), std::bad_alloc);
  EXPECT_EQ(modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning(), host::kFalse);
  EXPECT_EQ(modRunholdSimple::F_7_AB_1_RunholdSimpleCommandLine(), u"");
  EXPECT_EQ(run.fake.OpenHandleCount(), 0);

  run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(100));
  EXPECT_EQ(modRunholdSimple::F_7_AB_1_RunholdSimple(u"next.exe"), host::kTrue);
}

// And in the enhanced unit: a box that cannot be shown while its timer is stopped after a
// failed start still clears the running flag, so the next call is not refused as busy.
TEST(FaultFindingsTest, OutOfMemoryInTheKillTimerBoxAfterAFailedStartLeavesTheUnitIdle) {
  FakeRun run;
  EnhancedArgs args = WindowTarget(run);
  run.fake.QueueLaunch(FakeHost::LaunchRaising());
  run.fake.FailNext(Call::kKillTimer, 87);
  run.fake.InjectFault(Call::kShowMessageBox, 1, kOutOfMemory);
  EXPECT_THROW(modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
                   args.commandLine, args.control, args.window, args.cycleSeconds, args.messages,
                   args.waitMilliseconds, args.errorNumber, args.errorText, args.endMessage),
               std::bad_alloc);
  EXPECT_EQ(modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
  EXPECT_EQ(modRunholdEnhanced::F_7_AB_1_RunholdEnhancedCommandLine(), u"Notepad.exe")
      << "a failed start keeps its command line";

  EnhancedArgs next = WindowTarget(run);
  run.fake.QueueLaunch(FakeHost::ProgramEndingAfter(100));
  EXPECT_EQ(run.calls.Enhanced(next), host::kTrue);
  EXPECT_EQ(next.errorNumber, modRunholdEnhanced::error::kNone);
}

}  // namespace
