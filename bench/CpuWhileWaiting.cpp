// CPU time that each way of waiting uses while the child runs for 10 s, as a share of
// one core: with no messages, and with a second thread posting one every 20 ms (50 a
// second) to a window of this thread, whose handling counts too. Floor: one wait
// without end. The other baselines: a loop that pumps without ever blocking, as a
// hand-rolled wait often is, and the default wait of the same unit.
#include <atomic>
#include <functional>
#include <memory>
#include <thread>

#include "Clock.h"
#include "Measurements.h"

namespace bench {
namespace {

constexpr wchar_t kTenSeconds[] = L"10000";

bool BusyPumpLoop(Subjects& subjects, const std::wstring& commandLine) {
  host::win32::UniqueHandle process = StartProcess(commandLine);
  if (!process) return false;
  while (::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT) subjects.Host().PumpEvents();
  return true;
}

bool MsgWaitLoop(Subjects& subjects, const std::wstring& commandLine) {
  host::win32::UniqueHandle process = StartProcess(commandLine);
  if (!process) return false;
  HANDLE waitOn = process.get();
  for (;;) {
    const DWORD woken =
        ::MsgWaitForMultipleObjectsEx(1, &waitOn, INFINITE, QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    if (woken == WAIT_OBJECT_0) return true;
    if (woken == WAIT_FAILED) return false;
    subjects.Host().PumpEvents();
  }
}

// A message window of this thread that a second thread posts to every 20 ms while it
// lives.
class FiftyPerSecond {
 public:
  FiftyPerSecond()
      : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr)),
        thread_([this] {
          while (!stop_) {
            ::Sleep(20);
            ::PostMessageW(window_, WM_APP, 0, 0);
          }
        }) {}
  ~FiftyPerSecond() {
    stop_ = true;
    thread_.join();
    ::DestroyWindow(window_);
  }
  FiftyPerSecond(const FiftyPerSecond&) = delete;
  FiftyPerSecond& operator=(const FiftyPerSecond&) = delete;

 private:
  HWND window_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct CpuWay {
  const char* name;
  bool waking;
  std::function<bool()> run;
};

double CpuShare(Subjects& subjects, const CpuWay& way, bool messages, bool& fine) {
  subjects.UseWakingWaits(way.waking);
  std::unique_ptr<FiftyPerSecond> poster;
  if (messages) poster = std::make_unique<FiftyPerSecond>();
  const CpuTime cpuBefore = ProcessCpuTime();
  const std::int64_t start = NowTicks();
  const bool ended = way.run();
  const double wallMs = TicksToMs(NowTicks() - start);
  const CpuTime cpuAfter = ProcessCpuTime();
  poster.reset();
  subjects.Host().PumpEvents();
  subjects.UseWakingWaits(false);
  fine = fine && cpuBefore.fine;
  return ended ? 100.0 * (cpuAfter.nanoseconds - cpuBefore.nanoseconds) / 1e6 / wallMs : -1.0;
}

}  // namespace

void MeasureCpuWhileWaiting(Subjects& subjects, Table& table) {
  const std::wstring child = win32_test::ChildCommandLine(kTenSeconds);
  const CpuWay ways[] = {
      {"WaitForSingleObject(INFINITE)", false, [&] { return subjects.Raw(child); }},
      {"pump loop that never blocks", false, [&] { return BusyPumpLoop(subjects, child); }},
      {"MsgWaitForMultipleObjectsEx loop", false, [&] { return MsgWaitLoop(subjects, child); }},
      {"modRunholdSimple", false, [&] { return subjects.Simple(child); }},
      {"modRunholdSimple, waits wake on messages", true, [&] { return subjects.Simple(child); }},
      {"modRunholdEnhanced, 500 ms", false, [&] { return subjects.Enhanced(child); }},
      {"modRunholdEnhanced, 500 ms, waits wake on messages", true,
       [&] { return subjects.Enhanced(child); }},
  };
  // The default wait of the same unit, against which a waking wait is held.
  auto defaultOf = [](std::size_t i) { return i == 4 ? std::size_t{3} : std::size_t{5}; };
  for (const bool messages : {false, true}) {
    Samples shares[std::size(ways)];
    bool fine = true;
    // With messages the figures move more from run to run: three rounds, in turns.
    const int rounds = messages ? 3 : 1;
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t i = 0; i < std::size(ways); ++i) {
        // The busy loop's figure does not change with messages; once is enough.
        if (messages && i == 1) continue;
        const double share = CpuShare(subjects, ways[i], messages, fine);
        if (share >= 0.0) shares[i].Add(share);
      }
    }
    const std::string source = fine ? "schedstat" : "GetProcessTimes (20 ms steps)";
    const std::string measure =
        messages ? "CPU while waiting 10 s, 50 messages/s" : "CPU while waiting 10 s";
    for (std::size_t i = 0; i < std::size(ways); ++i) {
      if (messages && i == 1) continue;
      std::string note = source;
      if (i >= 3 && !messages) note = "goal < 0.5 % core; " + note;
      if (ways[i].waking) {
        const Samples& own = shares[defaultOf(i)];
        note = Ratio(shares[i].Median(), own.Median()) +
               " x the unit's default wait (goal <= 2); " + note;
      }
      table.AddTimed(measure, ways[i].name, shares[i], ways[0].name, shares[0], "% core", 3, note);
    }
  }
}

}  // namespace bench
