// F_7_AB_1_RunholdEnhancedExitCode after every way a run ends; the error table checks
// that each refusal and failure leaves none.
#include <functional>
#include <optional>

#include "EnhancedFixture.h"

namespace enhanced_test {
namespace {

using namespace modRunholdEnhanced;
using host::fake::Call;

// Differs from every code the tests below expect of a later run, so a leftover can't pass for a
// fresh result.
constexpr std::uint32_t kEarlierCode = 42;

// The query's answer as a test reads it: nullopt for Empty, else the Long it holds.
std::optional<std::int32_t> ExitCode() {
  const host::Variant code = F_7_AB_1_RunholdEnhancedExitCode();
  if (code.IsEmpty()) return std::nullopt;
  // This check does not stop the test, so the conversion below still runs and a wrong kind is
  // reported along with the value.
  EXPECT_EQ(code.GetKind(), host::Variant::Kind::Long);
  return code.ToLong();
}

class EnhancedExitCodeTest : public EnhancedTest {
 public:
  void NextProgram(std::uint32_t lifetimeMs, std::uint32_t exitCode) {
    fake.QueueLaunch(FakeHost::ProgramEndingAfter(lifetimeMs, exitCode));
  }
};

// One way for a run to end. The arrange step acts on the fake after the earlier run is over, so
// whatever it queues meets only the call under test.
struct EndRow {
  const char* name;
  std::function<void(EnhancedExitCodeTest&)> arrange;
  host::Boolean result;
  std::int32_t errorNumber;
  std::optional<std::int32_t> exitCode;
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of its raw bytes.
void PrintTo(const EndRow& row, std::ostream* out) { *out << row.name; }

// The exit code is unsigned but the answer is a signed Long. 0xC0000005 is 3221225477, above
// 2147483647, so the same 32 bits read as 3221225477 - 4294967296 = -1073741819.
const EndRow kEnds[] = {
    {"EndsWithinTheFirstWait", [](EnhancedExitCodeTest& t) { t.NextProgram(100, 3); }, host::kTrue,
     error::kNone, 3},
    {"EndsInTheLoopWithACodeAboveTheLongRange",
     [](EnhancedExitCodeTest& t) { t.NextProgram(2600, 0xC0000005); }, host::kTrue, error::kNone,
     -1073741819},
    {"CancelInThePumpOfTheWaitThatSawTheEnd",
     [](EnhancedExitCodeTest& t) {
       // The program ends at 700 ms, during the wait whose pump then cancels. The end has already
       // been seen, so the run still succeeds and keeps code 6.
       t.NextProgram(700, 6);
       t.fake.QueuePumpAction([] { F_7_AB_1_CancelRunholdEnhanced(); });
     },
     host::kTrue, error::kNone, 6},
    {"Cancelled",
     [](EnhancedExitCodeTest& t) {
       // Here the program would live for 5000 ms, so the cancel reaches a run whose program is
       // still going. The result is false without an error, and code 6 is never reported.
       t.NextProgram(5000, 6);
       t.fake.QueuePumpAction([] { F_7_AB_1_CancelRunholdEnhanced(); });
     },
     host::kFalse, error::kNone, std::nullopt},
    {"WaitFails",
     [](EnhancedExitCodeTest& t) {
       // One answer per wait: the first times out, the second fails with system error 6.
       t.fake.AnswerNextOddly(Call::kWaitForSingleObject,
                              {{host::win::kWaitTimeout, 0}, {host::win::kWaitFailed, 6}});
     },
     host::kFalse, error::kWaitFailed, std::nullopt},
    {"NoHandleToWaitOn", [](EnhancedExitCodeTest& t) { t.fake.FailNext(Call::kOpenProcess, 5); },
     host::kFalse, error::kOpenProcessFailed, std::nullopt},
    {"SystemCannotTellTheCode",
     [](EnhancedExitCodeTest& t) {
       // Only the request for the code fails. The run counts as a success, yet the answer is Empty
       // rather than 3 or the earlier 42.
       t.NextProgram(100, 3);
       t.fake.InjectFault(Call::kGetExitCodeProcess, 1, {.lastError = 5});
     },
     host::kTrue, error::kNone, std::nullopt},
};

class EnhancedExitCodeEndTest : public EnhancedExitCodeTest,
                                public ::testing::WithParamInterface<EndRow> {};

TEST_P(EnhancedExitCodeEndTest, EachEndLeavesItsOwnCodeOrNone) {
  const EndRow& row = GetParam();
  // A first run leaves 42 behind and the assertions confirm it, so a row that expects no code
  // proves that the old one was removed.
  EnhancedCall earlier = WindowCall();
  NextProgram(0, kEarlierCode);
  ASSERT_EQ(earlier.Run(), host::kTrue);
  ASSERT_EQ(ExitCode(), static_cast<std::int32_t>(kEarlierCode));

  EnhancedCall call = WindowCall();
  // Arranged only now, because the earlier run would otherwise take the queued launch or fault for
  // itself.
  row.arrange(*this);
  EXPECT_EQ(call.Run(), row.result);
  EXPECT_EQ(call.errorNumber, row.errorNumber);
  EXPECT_EQ(ExitCode(), row.exitCode);
  ExpectHandlesAndTimersBalanced(fake);
}

INSTANTIATE_TEST_SUITE_P(Ends, EnhancedExitCodeEndTest, ::testing::ValuesIn(kEnds),
                         [](const ::testing::TestParamInfo<EndRow>& info) {
                           return std::string(info.param.name);
                         });

TEST_F(EnhancedExitCodeTest, NoneBeforeAnyRunAndARunAfterAFailedOneHasItsCode) {
  EXPECT_EQ(ExitCode(), std::nullopt);
  EnhancedCall failing = WindowCall();
  fake.FailNext(Call::kOpenProcess, 5);
  EXPECT_EQ(failing.Run(), host::kFalse);
  EXPECT_EQ(ExitCode(), std::nullopt);

  // The failed call came before this launch was queued, so code 7 can only belong to this second
  // run.
  EnhancedCall call = WindowCall();
  NextProgram(1200, 7);
  EXPECT_EQ(call.Run(), host::kTrue);
  EXPECT_EQ(ExitCode(), 7);
}

// A nested call refused as busy changes nothing: the code of the call before stays until
// the waiting run ends with its own.
TEST_F(EnhancedExitCodeTest, BusyRefusalKeepsTheCodeOfTheCallBefore) {
  EnhancedCall earlier = WindowCall();
  NextProgram(0, kEarlierCode);
  ASSERT_EQ(earlier.Run(), host::kTrue);

  EnhancedCall outer = WindowCall();
  NextProgram(1200, 8);
  std::optional<std::int32_t> seenAfterRefusal;
  // The code is read inside the pump, while the outer run still waits. Read after the outer call
  // returns, it would be 8 and say nothing about the refusal.
  fake.QueuePumpAction([this, &seenAfterRefusal] {
    EnhancedCall nested = WindowCall();
    EXPECT_EQ(nested.Run(), host::kFalse);
    EXPECT_EQ(nested.errorNumber, error::kAlreadyRunning);
    seenAfterRefusal = ExitCode();
  });
  EXPECT_EQ(outer.Run(), host::kTrue);
  EXPECT_EQ(seenAfterRefusal, static_cast<std::int32_t>(kEarlierCode));
  EXPECT_EQ(ExitCode(), 8);
}

}  // namespace
}  // namespace enhanced_test
