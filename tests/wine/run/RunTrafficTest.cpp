// runheld::Run answering the caller's windows while the queue never empties: a stream of
// posted messages faster than their handler, a window that never validates its paint.
// Each pump is one bounded pass, so the call returns soon after the program's end, and a
// cancel that a timer asks (which the stream would hold back) ends it soon after.
#include <gtest/gtest.h>

#include <optional>
#include <ostream>

#include "run/Run.h"
#include "tests/wine/Traffic.h"
#include "tests/wine/WineFixture.h"
#include "tests/wine/run/RunChild.h"

namespace {

using wine_test::ChildWith;

constexpr DWORD kProgramLasts = 1000;
// Far below the traffic's kTrafficLasts, far above a wait and two passes.
constexpr DWORD kReturnsWithin = 2500;
constexpr UINT kTimerCancelMs = 800;

runheld::Cancellation* cancelledByTimer = nullptr;

void CALLBACK CancelOnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (cancelledByTimer != nullptr) cancelledByTimer->Cancel();
}

enum class Traffic { kFlood, kUnvalidatedPaint };

struct Row {
  const char* name;
  Traffic traffic;
  bool timerCancels;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

const Row kRows[] = {
    {"flood", Traffic::kFlood, false},
    {"flood_timer_cancel", Traffic::kFlood, true},
    {"unvalidated_paint", Traffic::kUnvalidatedPaint, false},
};

class RunTrafficTest : public testing::TestWithParam<Row> {};

TEST_P(RunTrafficTest, RunReturnsSoonAfterTheEndOrTheCancelWhateverTheTraffic) {
  const Row& row = GetParam();
  wine_test::TrafficWindow window;
  const DWORD start = ::GetTickCount();
  int paints = 0;
  if (row.traffic == Traffic::kFlood) {
    window.onTraffic = [] { ::Sleep(1); };
  } else {
    window.onPaint = [&](HWND painted) {
      ++paints;
      if (wine_test::TrafficIsOver(start)) ::ValidateRect(painted, nullptr);
    };
    ::InvalidateRect(window.Get(), nullptr, FALSE);
  }
  std::optional<wine_test::Flood> flood;
  if (row.traffic == Traffic::kFlood) flood.emplace(window.Get());
  runheld::Cancellation cancellation;
  cancelledByTimer = &cancellation;
  std::optional<wine_test::ThreadTimer> cancelTimer;
  if (row.timerCancels) cancelTimer.emplace(kTimerCancelMs, &CancelOnTick);

  runheld::RunOptions options =
      ChildWith({std::to_wstring(row.timerCancels ? 30000 : kProgramLasts)});
  if (row.timerCancels) {
    options.cancellation = &cancellation;
    options.onTimeout = runheld::OnTimeout::kEndProgram;
  }
  const runheld::RunResult result = runheld::Run(options);
  const DWORD returnedAt = ::GetTickCount();
  cancelTimer.reset();
  cancelledByTimer = nullptr;
  flood.reset();

  EXPECT_EQ(result.outcome,
            row.timerCancels ? runheld::Outcome::kCancelled : runheld::Outcome::kExited);
  const DWORD endsAt = start + (row.timerCancels ? kTimerCancelMs : kProgramLasts);
  EXPECT_LT(returnedAt - endsAt, kReturnsWithin)
      << "returned " << returnedAt - start << " ms after the start";
  // A pass takes the paint once: one that took it again and again never returned.
  if (row.traffic == Traffic::kUnvalidatedPaint) {
    EXPECT_LT(paints, 100);
  }
}

INSTANTIATE_TEST_SUITE_P(Traffic, RunTrafficTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) { return info.param.name; });

}  // namespace
