// Both units waiting while the queue never empties: a stream of posted messages faster
// than their handler, a message filter that posts each message again, a window that
// never validates its paint. Each pump is one bounded pass, so the call still returns
// soon after its program's end, and a cancel asked during a pass (by a handler, or by a
// timer that the stream would hold back) ends the wait right after that pass.
//
// A pump that ran until the queue was empty stayed inside for as long as the traffic
// lasted: every kind of traffic here stops by itself after kTrafficLasts, so such a pump
// fails the bounds below instead of hanging the run.
#include <gtest/gtest.h>

#include <atomic>
#include <cstring>
#include <functional>
#include <optional>
#include <ostream>
#include <string>
#include <thread>

#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/win32support/UnitCalls.h"
#include "tests/wine/Traffic.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::win32::UniqueHandle;
using host::win32::Win32Host;

using wine_test::Flood;
using wine_test::kTraffic;
using wine_test::kTrafficLasts;
using wine_test::TrafficIsOver;
using wine_test::TrafficWindow;

// Far below kTrafficLasts, far above a wait and two passes.
constexpr DWORD kReturnsWithin = 2500;

// The installed host's options, and a count of the pumps that began after the program
// ended or a cancel was asked: the pass in which either came is the last but one at
// most.
class WatchedHost : public Win32Host {
 public:
  explicit WatchedHost(host::win32::Win32HostOptions options) : Win32Host(std::move(options)) {}
  ~WatchedHost() override {
    if (watcher_.joinable()) watcher_.join();
  }
  WatchedHost(const WatchedHost&) = delete;
  WatchedHost& operator=(const WatchedHost&) = delete;

  host::ProcessHandle OpenProcess(std::uint32_t access, bool inherit,
                                  std::uint32_t processId) override {
    const host::ProcessHandle opened = Win32Host::OpenProcess(access, inherit, processId);
    program_.reset(::OpenProcess(SYNCHRONIZE, FALSE, processId));
    if (program_) {
      watcher_ = std::thread([this] {
        ::WaitForSingleObject(program_.get(), INFINITE);
        endedAt_ = ::GetTickCount();
        ended_ = true;
      });
    }
    return opened;
  }
  void PumpEvents() override {
    if (ended_) ++pumpsAfterTheEnd_;
    if (cancelAsked_) ++pumpsAfterTheCancel_;
    Win32Host::PumpEvents();
  }

  void NoteCancel() {
    cancelAsked_ = true;
    cancelAskedAt_ = ::GetTickCount();
  }
  bool Ended() const { return ended_; }
  DWORD EndedAt() const { return endedAt_; }
  DWORD CancelAskedAt() const { return cancelAskedAt_; }
  bool CancelAsked() const { return cancelAsked_; }
  int PumpsAfterTheEnd() const { return pumpsAfterTheEnd_; }
  int PumpsAfterTheCancel() const { return pumpsAfterTheCancel_; }

 private:
  UniqueHandle program_;
  std::thread watcher_;
  std::atomic<bool> ended_{false};
  std::atomic<DWORD> endedAt_{0};
  bool cancelAsked_ = false;
  DWORD cancelAskedAt_ = 0;
  int pumpsAfterTheEnd_ = 0;
  int pumpsAfterTheCancel_ = 0;
};

enum class Unit { kSimple, kEnhanced };
enum class Traffic { kFlood, kRepostingFilter, kUnvalidatedPaint };
enum class Cancel { kNone, kFromAHandler, kFromATimer };

struct Row {
  const char* name;
  Unit unit;
  Traffic traffic;
  Cancel cancel;
};

void PrintTo(const Row& row, std::ostream* out) { *out << row.name; }

// clang-format off
const Row kRows[] = {
    {"simple_flood",                 Unit::kSimple,   Traffic::kFlood,            Cancel::kNone},
    {"enhanced_flood",               Unit::kEnhanced, Traffic::kFlood,            Cancel::kNone},
    {"simple_flood_handler_cancel",  Unit::kSimple,   Traffic::kFlood,            Cancel::kFromAHandler},
    {"enhanced_flood_timer_cancel",  Unit::kEnhanced, Traffic::kFlood,            Cancel::kFromATimer},
    {"simple_flood_timer_cancel",    Unit::kSimple,   Traffic::kFlood,            Cancel::kFromATimer},
    {"simple_reposting_filter",      Unit::kSimple,   Traffic::kRepostingFilter,  Cancel::kNone},
    {"enhanced_reposting_cancel",    Unit::kEnhanced, Traffic::kRepostingFilter,  Cancel::kFromAHandler},
    {"enhanced_unvalidated_paint",   Unit::kEnhanced, Traffic::kUnvalidatedPaint, Cancel::kNone},
    {"simple_unvalidated_paint_cancel", Unit::kSimple, Traffic::kUnvalidatedPaint, Cancel::kFromAHandler},
};
// clang-format on

// The handler's cancel comes once this many traffic messages (or paints) have been
// taken; the timer's after kTimerCancelMs.
constexpr int kCancelAtMessage = 100;
constexpr int kCancelAtPaint = 3;
constexpr UINT kTimerCancelMs = 800;

Unit timerCancelUnit = Unit::kSimple;
WatchedHost* timerCancelHost = nullptr;

void AskCancel(Unit unit, WatchedHost& host) {
  if (host.CancelAsked()) return;
  host.NoteCancel();
  if (unit == Unit::kSimple) {
    modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
  } else {
    modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced();
  }
}

void CALLBACK CancelOnTick(HWND, UINT, UINT_PTR, DWORD) {
  if (timerCancelHost != nullptr) AskCancel(timerCancelUnit, *timerCancelHost);
}

class PumpTrafficTest : public testing::TestWithParam<Row> {
 protected:
  void SetUp() override {
    modRunholdSimple::ResetModuleStateForTesting();
    modRunholdEnhanced::ResetModuleStateForTesting();
  }
};

TEST_P(PumpTrafficTest, CallReturnsSoonAfterTheEndOrTheCancelWhateverTheTraffic) {
  const Row& row = GetParam();
  const bool cancels = row.cancel != Cancel::kNone;
  TrafficWindow window;
  const DWORD start = ::GetTickCount();

  host::win32::Win32HostOptions options = wine_test::ProgramHostOptions();
  WatchedHost* watched = nullptr;
  if (row.traffic == Traffic::kRepostingFilter) {
    const HWND target = window.Get();
    options.messageFilter = [target, start, &window, &watched, &row](MSG& message) {
      if (message.hwnd != target || message.message != kTraffic) return false;
      if (!TrafficIsOver(start)) ::PostMessageW(target, kTraffic, 0, 0);
      if (row.cancel == Cancel::kFromAHandler && window.Taken() >= kCancelAtMessage) {
        AskCancel(row.unit, *watched);
      }
      return false;  // dispatched too, so the window counts it
    };
  }
  WatchedHost host(options);
  watched = &host;
  host::ScopedCurrentHost installed(host);

  window.onTraffic = [&] {
    if (row.traffic == Traffic::kFlood) ::Sleep(1);
    if (row.traffic == Traffic::kFlood && row.cancel == Cancel::kFromAHandler &&
        window.Taken() >= kCancelAtMessage) {
      AskCancel(row.unit, host);
    }
  };
  int paints = 0;
  int paintsAfterTheCancel = 0;
  if (row.traffic == Traffic::kUnvalidatedPaint) {
    window.onPaint = [&](HWND painted) {
      ++paints;
      if (host.CancelAsked()) ++paintsAfterTheCancel;
      if (TrafficIsOver(start)) ::ValidateRect(painted, nullptr);
      if (row.cancel == Cancel::kFromAHandler && paints >= kCancelAtPaint) {
        AskCancel(row.unit, host);
      }
    };
    ::InvalidateRect(window.Get(), nullptr, FALSE);
  }
  if (row.traffic == Traffic::kRepostingFilter) ::PostMessageW(window.Get(), kTraffic, 0, 0);
  std::optional<Flood> flood;
  if (row.traffic == Traffic::kFlood) flood.emplace(window.Get());
  timerCancelUnit = row.unit;
  timerCancelHost = &host;
  std::optional<wine_test::ThreadTimer> cancelTimer;
  if (row.cancel == Cancel::kFromATimer) cancelTimer.emplace(kTimerCancelMs, &CancelOnTick);
  // A timer that the stream held back asks its cancel late: the bound counts from when
  // it was due.
  const DWORD timerDueAt = ::GetTickCount() + kTimerCancelMs;

  // A cancelled run's child outlives the test unless it is told to go.
  const std::wstring tag = L"traffic_" + std::wstring(row.name, row.name + std::strlen(row.name));
  wine_test::ChildEvents child(tag);
  const host::Text commandLine = wine_test::ChildCommandLineFor(cancels ? 30000 : 1000, tag);
  host::Boolean result = host::kFalse;
  if (row.unit == Unit::kSimple) {
    result = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine);
  } else {
    result = win32_test::CallEnhanced({.commandLine = commandLine,
                                       .window = static_cast<host::WindowHandle>(
                                           reinterpret_cast<std::intptr_t>(window.Get()))})
                 .result;
  }
  const DWORD returnedAt = ::GetTickCount();
  cancelTimer.reset();
  timerCancelHost = nullptr;
  const int takenAtReturn = window.Taken();
  flood.reset();
  child.Quit();

  EXPECT_EQ(result, cancels ? host::kFalse : host::kTrue);
  if (cancels) {
    ASSERT_TRUE(host.CancelAsked());
    const DWORD askedAt = row.cancel == Cancel::kFromATimer ? timerDueAt : host.CancelAskedAt();
    EXPECT_LT(returnedAt - askedAt, kReturnsWithin);
    EXPECT_EQ(host.PumpsAfterTheCancel(), 0) << "the cancel waited for another pass";
    EXPECT_LE(paintsAfterTheCancel, 0);
  } else {
    ASSERT_TRUE(host.Ended());
    EXPECT_LT(returnedAt - host.EndedAt(), kReturnsWithin);
    EXPECT_LE(host.PumpsAfterTheEnd(), 2);
  }
  if (row.traffic == Traffic::kUnvalidatedPaint) {
    // A pass takes the paint once: one that took it again and again never returned.
    EXPECT_LT(paints, 100);
  } else {
    EXPECT_GT(takenAtReturn, 0);
  }
}

INSTANTIATE_TEST_SUITE_P(Rows, PumpTrafficTest, testing::ValuesIn(kRows),
                         [](const testing::TestParamInfo<Row>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
