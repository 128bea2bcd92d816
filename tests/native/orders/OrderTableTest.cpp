// Where each unit's steps stand against each other, seen from the outside: at every host
// call of a run the unit's running flag, cancel flag and stored command line are noted,
// and one row per way a run ends gives the whole trace and what the call leaves. A step
// moved past a host call shows in its row. Two steps with no call between them (the
// enhanced unit's clearing of the cancel flag and of the command line at the end) cannot
// be told apart this way, and no caller can tell them apart either.
#include <gtest/gtest.h>

#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <vector>

#include "host/fake/FakeHost.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/support/FreshUnits.h"

namespace {

using host::fake::Call;
using host::fake::FakeHost;
namespace win = host::win;

enum Running { kIdle, kRunning };
enum Cancel { kNoCancel, kCancelPending };

// The unit's state as one host call found it, or as the call left it (kNone as the call).
struct Seen {
  std::optional<Call> call;
  Running running;
  Cancel cancel;
  std::string commandLine;
  // Enhanced unit: the first text of its stored message array.
  std::string firstMessage = "";

  bool operator==(const Seen& other) const {
    return call == other.call && running == other.running && cancel == other.cancel &&
           commandLine == other.commandLine && firstMessage == other.firstMessage;
  }
};

void PrintTo(const Seen& seen, std::ostream* out) {
  *out << (seen.call ? host::fake::CallName(*seen.call) : "after the call")
       << (seen.running == kRunning ? ": running" : ": idle")
       << (seen.cancel == kCancelPending ? ", cancel pending" : "") << ", line \""
       << seen.commandLine << "\"";
  if (!seen.firstMessage.empty()) *out << ", messages from \"" << seen.firstMessage << "\"";
}

enum class Unit { kSimple, kEnhanced };

Seen StateOf(Unit unit, std::optional<Call> call) {
  auto flag = [](host::Boolean value) { return value == host::kTrue; };
  if (unit == Unit::kSimple) {
    const modRunholdSimple::ModuleState& state = modRunholdSimple::CurrentModuleState();
    return {call, flag(state.running) ? kRunning : kIdle,
            flag(state.cancelRequested) ? kCancelPending : kNoCancel,
            host::Utf8FromText(state.commandLine)};
  }
  const modRunholdEnhanced::ModuleState& state = modRunholdEnhanced::CurrentModuleState();
  std::string firstMessage;
  if (state.messages.IsArray() && state.messages.Array().IsAllocated()) {
    const host::VariantArray& array = state.messages.Array();
    firstMessage = host::Utf8FromText(array.At(array.LowerBound(1)).ToText());
  }
  return {call, flag(state.running) ? kRunning : kIdle,
          flag(state.cancelRequested) ? kCancelPending : kNoCancel,
          host::Utf8FromText(state.commandLine), firstMessage};
}

// One call of a unit on a fake that notes the unit's state at each of its host calls.
class OrderRun {
 public:
  explicit OrderRun(Unit unit) : unit_(unit) { window = fake.AddWindow(); }

  void Simple(const host::Text& commandLine) {
    Observe();
    result = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine);
  }
  // A window target and a cycle too long to tick during these runs.
  void Enhanced(const char16_t* firstMessage, std::int32_t cycleSeconds = 60) {
    result.reset();
    raised.reset();
    std::int32_t errorNumber = 0;
    host::Text errorText;
    const host::Variant messages = host::Variant::FromArray(
        host::VariantArray::OfElements(0, {host::Variant::FromString(firstMessage)}, u"String"));
    Observe();
    try {
      result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(u"app.exe", nullptr, window,
                                                            cycleSeconds, messages, 500,
                                                            errorNumber, errorText, u"Ended.");
    } catch (const host::RuntimeError& error) {
      raised = error.Number();
    }
  }
  std::vector<Seen> Trace() const {
    std::vector<Seen> trace = seen_;
    trace.push_back(StateOf(unit_, std::nullopt));
    return trace;
  }

  FakeHost fake;
  test_support::ScopedFreshUnits fresh;
  host::WindowHandle window = 0;
  std::optional<host::Boolean> result;
  std::optional<std::int32_t> raised;

 private:
  void Observe() {
    seen_.clear();
    fake.SetCallObserver([this](Call call) { seen_.push_back(StateOf(unit_, call)); });
  }

  Unit unit_;
  host::ScopedCurrentHost scope_{fake};
  std::vector<Seen> seen_;
};

struct OrderRow {
  const char* name;
  Unit unit;
  std::function<void(OrderRun&)> play;
  std::optional<host::Boolean> result;  // nullopt: it raises
  std::vector<Seen> trace;              // the last entry: what the call leaves
};

void PrintTo(const OrderRow& row, std::ostream* out) { *out << row.name; }

constexpr auto kOpen = Call::kOpenProcess;
constexpr auto kWait = Call::kWaitForSingleObject;
constexpr auto kPump = Call::kPumpEvents;
constexpr auto kExitCode = Call::kGetExitCodeProcess;
constexpr auto kClose = Call::kCloseHandle;
constexpr auto kLaunch = Call::kLaunchProgram;
constexpr auto kBox = Call::kShowMessageBox;
constexpr auto kText = Call::kFormatMessage;
constexpr auto kIsWindow = Call::kIsWindow;
constexpr auto kIsVisible = Call::kIsWindowVisible;
constexpr auto kSetText = Call::kSetWindowText;
constexpr auto kSetTimer = Call::kSetTimer;
constexpr auto kKillTimer = Call::kKillTimer;
constexpr std::nullopt_t kAfter = std::nullopt;

// The enhanced unit up to its timer: the line is stored, the target tested and written;
// the timer starts while the unit is not yet running.
std::vector<Seen> EnhancedStart(Cancel cancel, const char* messages = "Status.") {
  return {{kIsWindow, kIdle, cancel, "app.exe"},
          {kIsVisible, kIdle, cancel, "app.exe"},
          {kSetText, kIdle, cancel, "app.exe"},
          {kSetTimer, kIdle, cancel, "app.exe", messages}};
}

std::vector<Seen> Then(std::vector<Seen> first, const std::vector<Seen>& rest) {
  first.insert(first.end(), rest.begin(), rest.end());
  return first;
}

// clang-format off
const OrderRow kRows[] = {
    // Running from the open on: the open-failure box is shown while the unit says it runs,
    // with its line, and the handle is closed before the state is cleared.
    {"SimpleSeesItsProgramEndInTheLoop", Unit::kSimple,
     [](OrderRun& r) { r.fake.QueueLaunch(FakeHost::ProgramEndingAfter(700)); r.Simple(u"app.exe"); },
     host::kTrue,
     {{kLaunch, kIdle, kNoCancel, "app.exe"},
      {kOpen, kRunning, kNoCancel, "app.exe"},
      {kWait, kRunning, kNoCancel, "app.exe"},
      {kWait, kRunning, kNoCancel, "app.exe"},
      {kPump, kRunning, kNoCancel, "app.exe"},
      {kExitCode, kRunning, kNoCancel, "app.exe"},
      {kClose, kRunning, kNoCancel, "app.exe"},
      {kAfter, kIdle, kNoCancel, ""}}},
    {"SimpleOpenFailureBoxWhileRunning", Unit::kSimple,
     [](OrderRun& r) { r.fake.FailNext(Call::kOpenProcess, 5); r.Simple(u"app.exe"); },
     host::kFalse,
     {{kLaunch, kIdle, kNoCancel, "app.exe"},
      {kOpen, kRunning, kNoCancel, "app.exe"},
      {kText, kRunning, kNoCancel, "app.exe"},
      {kBox, kRunning, kNoCancel, "app.exe"},
      {kAfter, kIdle, kNoCancel, ""}}},
    {"SimpleWaitFailureBoxWhileRunning", Unit::kSimple,
     [](OrderRun& r) {
       r.fake.AnswerNextOddly(Call::kWaitForSingleObject, {{win::kWaitTimeout, 0}, {win::kWaitFailed, 6}});
       r.Simple(u"app.exe");
     },
     host::kFalse,
     {{kLaunch, kIdle, kNoCancel, "app.exe"},
      {kOpen, kRunning, kNoCancel, "app.exe"},
      {kWait, kRunning, kNoCancel, "app.exe"},
      {kWait, kRunning, kNoCancel, "app.exe"},
      {kPump, kRunning, kNoCancel, "app.exe"},
      {kText, kRunning, kNoCancel, "app.exe"},
      {kBox, kRunning, kNoCancel, "app.exe"},
      {kClose, kRunning, kNoCancel, "app.exe"},
      {kAfter, kIdle, kNoCancel, ""}}},
    // A cancel that was pending when the program ended within the first wait: True, and
    // the end clears it.
    {"SimplePendingCancelAndTheProgramEndsInTheFirstWait", Unit::kSimple,
     [](OrderRun& r) {
       modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
       r.fake.QueueLaunch(FakeHost::ProgramEndingAfter(100));
       r.Simple(u"app.exe");
     },
     host::kTrue,
     {{kLaunch, kIdle, kCancelPending, "app.exe"},
      {kOpen, kRunning, kCancelPending, "app.exe"},
      {kWait, kRunning, kCancelPending, "app.exe"},
      {kExitCode, kRunning, kCancelPending, "app.exe"},
      {kClose, kRunning, kCancelPending, "app.exe"},
      {kAfter, kIdle, kNoCancel, ""}}},
    {"SimpleLaunchFailureBoxBeforeRunning", Unit::kSimple,
     [](OrderRun& r) { r.fake.QueueLaunch(FakeHost::LaunchRaising()); r.Simple(u"app.exe"); },
     host::kFalse,
     {{kLaunch, kIdle, kNoCancel, "app.exe"},
      {kBox, kIdle, kNoCancel, "app.exe"},
      {kAfter, kIdle, kNoCancel, "app.exe"}}},
    // The end message once the flag is down, then the handle, then the timer; the line
    // and the cancel flag go last.
    {"EnhancedSeesItsProgramEndInTheLoop", Unit::kEnhanced,
     [](OrderRun& r) { r.fake.QueueLaunch(FakeHost::ProgramEndingAfter(700)); r.Enhanced(u"Status."); },
     host::kTrue,
     Then(EnhancedStart(kNoCancel),
          {{kLaunch, kRunning, kNoCancel, "app.exe", "Status."},
           {kOpen, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kPump, kRunning, kNoCancel, "app.exe", "Status."},
           {kExitCode, kRunning, kNoCancel, "app.exe", "Status."},
           {kSetText, kIdle, kNoCancel, "app.exe", "Status."},
           {kClose, kIdle, kNoCancel, "app.exe", "Status."},
           {kKillTimer, kIdle, kNoCancel, "app.exe", "Status."},
           {kAfter, kIdle, kNoCancel, "", "Status."}})},
    {"EnhancedCancelledEndsTheTimerBeforeClearingTheCancel", Unit::kEnhanced,
     [](OrderRun& r) {
       r.fake.QueueLaunch(FakeHost::ProgramEndingAfter(5000));
       r.fake.QueuePumpAction([] { modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced(); });
       r.Enhanced(u"Status.");
     },
     host::kFalse,
     Then(EnhancedStart(kNoCancel),
          {{kLaunch, kRunning, kNoCancel, "app.exe", "Status."},
           {kOpen, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kPump, kRunning, kNoCancel, "app.exe", "Status."},
           {kClose, kIdle, kCancelPending, "app.exe", "Status."},
           {kKillTimer, kIdle, kCancelPending, "app.exe", "Status."},
           {kAfter, kIdle, kNoCancel, "", "Status."}})},
    {"EnhancedKillTimerBoxAtTheCommonEndWhileIdle", Unit::kEnhanced,
     [](OrderRun& r) {
       r.fake.QueueLaunch(FakeHost::ProgramEndingAfter(100));
       r.fake.FailNext(Call::kKillTimer, 87);
       r.Enhanced(u"Status.");
     },
     host::kTrue,
     Then(EnhancedStart(kNoCancel),
          {{kLaunch, kRunning, kNoCancel, "app.exe", "Status."},
           {kOpen, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kExitCode, kRunning, kNoCancel, "app.exe", "Status."},
           {kSetText, kIdle, kNoCancel, "app.exe", "Status."},
           {kClose, kIdle, kNoCancel, "app.exe", "Status."},
           {kKillTimer, kIdle, kNoCancel, "app.exe", "Status."},
           {kText, kIdle, kNoCancel, "app.exe", "Status."},
           {kBox, kIdle, kNoCancel, "app.exe", "Status."},
           {kAfter, kIdle, kNoCancel, "", "Status."}})},
    // A failed start ends the timer while the unit still runs: its box says so.
    {"EnhancedStartFailureEndsTheTimerWhileRunning", Unit::kEnhanced,
     [](OrderRun& r) {
       r.fake.QueueLaunch(FakeHost::LaunchRaising());
       r.fake.FailNext(Call::kKillTimer, 87);
       r.Enhanced(u"Status.");
     },
     host::kFalse,
     Then(EnhancedStart(kNoCancel),
          {{kLaunch, kRunning, kNoCancel, "app.exe", "Status."},
           {kText, kRunning, kNoCancel, "app.exe", "Status."},
           {kKillTimer, kRunning, kNoCancel, "app.exe", "Status."},
           {kText, kRunning, kNoCancel, "app.exe", "Status."},
           {kBox, kRunning, kNoCancel, "app.exe", "Status."},
           {kAfter, kIdle, kNoCancel, "app.exe", "Status."}})},
    // No handle to wait on: the timer ends while running, and a pending cancel and the
    // line survive.
    {"EnhancedOpenFailureKeepsAPendingCancelAndTheLine", Unit::kEnhanced,
     [](OrderRun& r) {
       modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced();
       r.fake.FailNext(Call::kOpenProcess, 5);
       r.Enhanced(u"Status.");
     },
     host::kFalse,
     Then(EnhancedStart(kCancelPending),
          {{kLaunch, kRunning, kCancelPending, "app.exe", "Status."},
           {kOpen, kRunning, kCancelPending, "app.exe", "Status."},
           {kText, kRunning, kCancelPending, "app.exe", "Status."},
           {kKillTimer, kRunning, kCancelPending, "app.exe", "Status."},
           {kAfter, kIdle, kCancelPending, "app.exe", "Status."}})},
    // The period overflows once the new texts are stored: nothing started, no timer.
    {"EnhancedPeriodOverflowAfterTheMessagesAreReplaced", Unit::kEnhanced,
     [](OrderRun& r) {
       r.fake.QueueLaunch(FakeHost::ProgramEndingAfter(0));
       r.Enhanced(u"Earlier.");
       r.Enhanced(u"Overflowing.", 2147484);
     },
     std::nullopt,
     {{kIsWindow, kIdle, kNoCancel, "app.exe", "Earlier."},
      {kIsVisible, kIdle, kNoCancel, "app.exe", "Earlier."},
      {kSetText, kIdle, kNoCancel, "app.exe", "Earlier."},
      {kAfter, kIdle, kNoCancel, "app.exe", "Overflowing."}}},
    {"EnhancedWaitFailureReportsAfterThePumpThenEndsAsUsual", Unit::kEnhanced,
     [](OrderRun& r) {
       r.fake.AnswerNextOddly(Call::kWaitForSingleObject, {{win::kWaitTimeout, 0}, {win::kWaitFailed, 6}});
       r.Enhanced(u"Status.");
     },
     host::kFalse,
     Then(EnhancedStart(kNoCancel),
          {{kLaunch, kRunning, kNoCancel, "app.exe", "Status."},
           {kOpen, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kWait, kRunning, kNoCancel, "app.exe", "Status."},
           {kPump, kRunning, kNoCancel, "app.exe", "Status."},
           {kText, kRunning, kNoCancel, "app.exe", "Status."},
           {kSetText, kIdle, kNoCancel, "app.exe", "Status."},
           {kClose, kIdle, kNoCancel, "app.exe", "Status."},
           {kKillTimer, kIdle, kNoCancel, "app.exe", "Status."},
           {kAfter, kIdle, kNoCancel, "", "Status."}})},
};
// clang-format on

class OrderTableTest : public ::testing::TestWithParam<OrderRow> {};

TEST_P(OrderTableTest, StateAtEveryHostCallAndAfter) {
  const OrderRow& row = GetParam();
  OrderRun run(row.unit);
  row.play(run);
  EXPECT_EQ(run.result, row.result);
  EXPECT_EQ(run.raised.has_value(), !row.result.has_value());
  EXPECT_EQ(run.Trace(), row.trace);
}

INSTANTIATE_TEST_SUITE_P(Ends, OrderTableTest, ::testing::ValuesIn(kRows),
                         [](const ::testing::TestParamInfo<OrderRow>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
