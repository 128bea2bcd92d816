// F_7_AB_1_RunholdSimpleExitCode after every way a call ends: the code of a program that
// the wait saw end, and Empty for every other end, even right after a run that had one.
#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <optional>
#include <ostream>
#include <string>

#include "host/fake/FakeHost.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/support/FakeHostChecks.h"

namespace {

using host::fake::Call;
using host::fake::FakeHost;
using modRunholdSimple::F_7_AB_1_CancelRunholdSimple;
using modRunholdSimple::F_7_AB_1_RunholdSimple;
using modRunholdSimple::F_7_AB_1_RunholdSimpleExitCode;
namespace win = host::win;

// Left by a run before each table row. No row expects 42, so a code that survives from that run
// shows up as a mismatch.
constexpr std::uint32_t kEarlierCode = 42;

// The query's answer as a test reads it: nullopt for Empty, else the Long it holds.
std::optional<std::int32_t> ExitCode() {
  const host::Variant code = F_7_AB_1_RunholdSimpleExitCode();
  if (code.IsEmpty()) return std::nullopt;
  // EXPECT rather than ASSERT, because a gtest ASSERT returns without a value and this function
  // must return one; on a wrong kind the conversion below still runs.
  EXPECT_EQ(code.GetKind(), host::Variant::Kind::Long);
  return code.ToLong();
}

class SimpleExitCodeTest : public ::testing::Test {
 protected:
  SimpleExitCodeTest() { modRunholdSimple::ResetModuleStateForTesting(); }
  // The body runs before the members are destroyed, so the balance check still reads a live fake_.
  // Resetting on both sides keeps a code or a cancel flag in the module's shared state from
  // crossing into another test.
  ~SimpleExitCodeTest() override {
    ExpectHandlesAndTimersBalanced(fake_);
    modRunholdSimple::ResetModuleStateForTesting();
  }
  FakeHost fake_;
  host::ScopedCurrentHost current_{fake_};
};

struct EndRow {
  const char* name;
  std::function<void(FakeHost&)> arrange;
  const char16_t* commandLine;
  host::Boolean result;
  std::optional<std::int32_t> exitCode;
};

void PrintTo(const EndRow& row, std::ostream* out) { *out << row.name; }

const EndRow kEnds[] = {
    {"EndsWithinTheFirstWait",
     [](FakeHost& f) { f.QueueLaunch(FakeHost::ProgramEndingAfter(100, 3)); }, u"app.exe",
     host::kTrue, 3},
    {"EndsInTheLoop", [](FakeHost& f) { f.QueueLaunch(FakeHost::ProgramEndingAfter(1700, 0)); },
     u"app.exe", host::kTrue, 0},
    {"CodeAboveTheLongRangeReadsNegative",
     [](FakeHost& f) { f.QueueLaunch(FakeHost::ProgramEndingAfter(900, 0xFFFFFFFE)); }, u"app.exe",
     host::kTrue, -2},
    {"CodeThatLooksLikeStillActiveIsTheProgramsOwn",
     [](FakeHost& f) { f.QueueLaunch(FakeHost::ProgramEndingAfter(900, win::kStillActive)); },
     u"app.exe", host::kTrue, 259},
    {"CancelInThePumpOfTheWaitThatSawTheEnd",
     [](FakeHost& f) {
       // 700 ms outlives the first wait, so the second wait reports the end and then pumps; the
       // cancel raised in that pump comes too late to change True or the code 5.
       f.QueueLaunch(FakeHost::ProgramEndingAfter(700, 5));
       f.QueuePumpAction([] { F_7_AB_1_CancelRunholdSimple(); });
     },
     u"app.exe", host::kTrue, 5},
    {"Cancelled",
     [](FakeHost& f) {
       f.QueueLaunch(FakeHost::ProgramEndingAfter(5000, 5));
       f.QueuePumpAction([] { F_7_AB_1_CancelRunholdSimple(); });
     },
     u"app.exe", host::kFalse, std::nullopt},
    {"PendingCancel",
     [](FakeHost& f) {
       f.QueueLaunch(FakeHost::ProgramEndingAfter(5000, 5));
       // Raised here and not earlier, because the run before this one clears the flag as it ends.
       // The program would last 5000 ms, so the flag is what ends this run.
       F_7_AB_1_CancelRunholdSimple();
     },
     u"app.exe", host::kFalse, std::nullopt},
    {"WaitFails",
     [](FakeHost& f) {
       // Each pair is a wait result and the last error that goes with it: the first wait times
       // out, and the second, in the loop, fails with error 6.
       f.AnswerNextOddly(Call::kWaitForSingleObject,
                         {{win::kWaitTimeout, 0}, {win::kWaitFailed, 6}});
     },
     u"app.exe", host::kFalse, std::nullopt},
    {"NoHandleToWaitOn", [](FakeHost& f) { f.FailNext(Call::kOpenProcess, 5); }, u"app.exe",
     host::kFalse, std::nullopt},
    {"StartFails", [](FakeHost& f) { f.QueueLaunch(FakeHost::LaunchRaising()); }, u"missing.exe",
     host::kFalse, std::nullopt},
    {"Blank", [](FakeHost&) {}, u"  ", host::kFalse, std::nullopt},
    {"SystemCannotTellTheCode",
     [](FakeHost& f) {
       f.QueueLaunch(FakeHost::ProgramEndingAfter(100, 3));
       // The wait has already reported the end, so the result stays True; with the query failing,
       // the expected answer is Empty, neither the program's 3 nor the earlier 42.
       f.InjectFault(Call::kGetExitCodeProcess, 1, {.lastError = 5});
     },
     u"app.exe", host::kTrue, std::nullopt},
};

class SimpleExitCodeEndTest : public SimpleExitCodeTest,
                              public ::testing::WithParamInterface<EndRow> {};

TEST_P(SimpleExitCodeEndTest, EachEndLeavesItsOwnCodeOrNone) {
  const EndRow& row = GetParam();
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(0, kEarlierCode));
  ASSERT_EQ(F_7_AB_1_RunholdSimple(u"earlier.exe"), host::kTrue);
  ASSERT_EQ(ExitCode(), static_cast<std::int32_t>(kEarlierCode));

  // Comes after the earlier run, so that run cannot use up the launch, pump action or fault queued
  // for the row.
  row.arrange(fake_);
  EXPECT_EQ(F_7_AB_1_RunholdSimple(row.commandLine), row.result);
  EXPECT_EQ(ExitCode(), row.exitCode);
}

INSTANTIATE_TEST_SUITE_P(Ends, SimpleExitCodeEndTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(SimpleExitCodeTest, NoneBeforeAnyRunAndARunAfterAFailedOneHasItsCode) {
  EXPECT_EQ(ExitCode(), std::nullopt);
  fake_.FailNext(Call::kOpenProcess, 5);
  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), host::kFalse);
  EXPECT_EQ(ExitCode(), std::nullopt);

  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(1200, 7));
  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), host::kTrue);
  EXPECT_EQ(ExitCode(), 7);
}

// Read from the handle the unit waited on, before it let that handle go.
TEST_F(SimpleExitCodeTest, AsksTheHandleItWaitedOnBeforeClosingIt) {
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(100, 3));
  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"app.exe"), host::kTrue);
  const std::vector<Call>& log = fake_.CallLog();
  // Guards the index below: the size is unsigned, so 1 - 2 would wrap to a huge index.
  ASSERT_GE(log.size(), 2u);
  EXPECT_EQ(log[log.size() - 2], Call::kGetExitCodeProcess);
  EXPECT_EQ(log.back(), Call::kCloseHandle);
}

TEST_F(SimpleExitCodeTest, NestedCallsCodeShowsUntilTheOuterCallEnds) {
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(3000, 9));
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(0, 4));
  std::optional<std::int32_t> seenAfterNested;
  // Runs inside the outer call's first pump. The outer call took the first launch, so the nested
  // one takes the second, which ends at 0 ms, and its 4 stays in the shared state until the outer
  // run ends with 9.
  fake_.QueuePumpAction([&] {
    EXPECT_EQ(F_7_AB_1_RunholdSimple(u"inner.exe"), host::kTrue);
    seenAfterNested = ExitCode();
  });
  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"outer.exe"), host::kTrue);
  EXPECT_EQ(seenAfterNested, 4);
  EXPECT_EQ(ExitCode(), 9);

  // An outer call cancelled after a nested one ended leaves none.
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(5000, 9));
  fake_.QueueLaunch(FakeHost::ProgramEndingAfter(0, 4));
  // The cancel has to follow the nested call: raised before it, the flag would be cleared when the
  // nested run ends, and the outer run would go on to its own end.
  fake_.QueuePumpAction([] {
    F_7_AB_1_RunholdSimple(u"inner.exe");
    F_7_AB_1_CancelRunholdSimple();
  });
  EXPECT_EQ(F_7_AB_1_RunholdSimple(u"outer.exe"), host::kFalse);
  EXPECT_EQ(ExitCode(), std::nullopt);
}

}  // namespace
