// Both units waiting on a host whose queue never empties (a stream faster than its
// handler, a filter that posts every message again): each pump is one bounded pass, and
// the units pump once per wait, so a call returns within a wait and a pass of its
// program's end, and a cancel asked during a pass ends the wait right after it, with no
// further wait.
#include <gtest/gtest.h>

#include <cstdint>
#include <optional>
#include <ostream>

#include "host/fake/FakeHost.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/support/FreshUnits.h"

namespace {

using host::fake::FakeHost;

enum class Unit { kSimple, kEnhanced };

struct Row {
  const char* name;
  Unit unit;
  FakeHost::MessageStream stream;
  // The handled message whose handler asks the cancel; 0: none, the program ends.
  std::uint64_t cancelAt;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

constexpr std::uint32_t kInterval = 500;  // both units' wait as the calls below give it
constexpr std::uint32_t kProgramEndsAt = 1050;

const FakeHost::MessageStream kFlood{.arrivalEveryMs = 1, .handlerMs = 2};
const FakeHost::MessageStream kReposting{.handlerMs = 1, .reposts = true};
const FakeHost::MessageStream kSlowHandler{.arrivalEveryMs = 100, .handlerMs = 400};

const Row kRows[] = {
    {"simple_flood", Unit::kSimple, kFlood, 0},
    {"enhanced_flood", Unit::kEnhanced, kFlood, 0},
    {"simple_reposting", Unit::kSimple, kReposting, 0},
    {"enhanced_reposting", Unit::kEnhanced, kReposting, 0},
    {"simple_slow_handler", Unit::kSimple, kSlowHandler, 0},
    {"enhanced_slow_handler", Unit::kEnhanced, kSlowHandler, 0},
    {"simple_flood_cancel", Unit::kSimple, kFlood, 300},
    {"enhanced_flood_cancel", Unit::kEnhanced, kFlood, 300},
    {"simple_reposting_cancel", Unit::kSimple, kReposting, 10},
    {"enhanced_reposting_cancel", Unit::kEnhanced, kReposting, 10},
};

class PumpTrafficTest : public testing::TestWithParam<Row> {
 protected:
  PumpTrafficTest() : installed_(fake_) {}

  host::Boolean Call(Unit unit) {
    if (unit == Unit::kSimple) return modRunholdSimple::F_7_AB_1_RunholdSimple(u"Notepad.exe");
    std::int32_t errorNumber = -1;
    host::Text errorText;
    const host::Boolean result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
        u"Notepad.exe", nullptr, fake_.AddWindow(), 1,
        host::Variant::FromArray(host::VariantArray::OfElements(
            0, {host::Variant::FromString(u"Please Wait.")}, u"String")),
        static_cast<std::int32_t>(kInterval), errorNumber, errorText, u"");
    EXPECT_EQ(errorNumber, 0);
    return result;
  }

  FakeHost fake_;
  test_support::ScopedFreshUnits fresh_;

 private:
  host::ScopedCurrentHost installed_;
};

TEST_P(PumpTrafficTest, CallReturnsWithinAWaitAndAPassOfTheEndOrTheCancel) {
  const Row& row = GetParam();
  const bool cancels = row.cancelAt != 0;
  fake_.QueueLaunch(cancels ? FakeHost::Launch{} : FakeHost::ProgramEndingAfter(kProgramEndsAt));
  std::optional<std::uint64_t> cancelledAtMs;
  int waitsAtTheCancel = 0;
  FakeHost::MessageStream stream = row.stream;
  stream.onMessage = [&](std::uint64_t handled) {
    if (handled != row.cancelAt) return;
    cancelledAtMs = fake_.NowMs();
    waitsAtTheCancel = fake_.WaitCount();
    if (row.unit == Unit::kSimple) {
      modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
    } else {
      modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced();
    }
  };
  fake_.StartMessageStream(stream);
  fake_.SetRunawayWaitLimit(1000);

  const host::Boolean result = Call(row.unit);

  EXPECT_GT(fake_.StreamMessagesPending(), 0u) << "the queue emptied: nothing was tested";
  const std::uint64_t aPass = host::kPumpPassMilliseconds + row.stream.handlerMs;
  if (cancels) {
    EXPECT_EQ(result, host::kFalse);
    ASSERT_TRUE(cancelledAtMs.has_value());
    EXPECT_EQ(fake_.WaitCount(), waitsAtTheCancel) << "the cancel waited for another wait";
    EXPECT_LE(fake_.NowMs() - *cancelledAtMs, aPass);
  } else {
    EXPECT_EQ(result, host::kTrue);
    EXPECT_LE(fake_.NowMs() - kProgramEndsAt, kInterval + aPass);
  }
  EXPECT_EQ(fake_.OpenHandleCount(), 0);
  EXPECT_EQ(fake_.ActiveTimerCount(), 0);
}

INSTANTIATE_TEST_SUITE_P(Rows, PumpTrafficTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
