// CPU time that each way of waiting uses while the child runs for 10 s, as a share of
// one core: with no messages, with a second thread posting one every 20 ms (50 a second)
// to a window of this thread, whose handling counts too, and with bursts of 20 posted at
// once every 200 ms (100 a second), which a pump that takes one message per wake-up
// pays a wait each for. Floor: one wait
// without end. The other baselines: a loop that pumps without ever blocking, as a
// hand-rolled wait often is, and the default wait of the same unit. With messages, the
// wake-ups a second of each way that counts them, and what each wake-up that a way adds
// to its baseline costs: the price of handling a message at once instead of in a batch.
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

enum class Traffic { kNone, kSteady, kBursts };

// A message window of this thread that a second thread posts to while it lives: one
// every 20 ms, or 20 at once every 200 ms.
class Poster {
 public:
  explicit Poster(Traffic traffic)
      : window_(::CreateWindowExW(0, L"STATIC", L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, nullptr,
                                  nullptr)),
        thread_([this, traffic] {
          const bool bursts = traffic == Traffic::kBursts;
          while (!stop_) {
            ::Sleep(bursts ? 200 : 20);
            for (int i = 0; i < (bursts ? 20 : 1); ++i) ::PostMessageW(window_, WM_APP, 0, 0);
          }
        }) {}
  ~Poster() {
    stop_ = true;
    thread_.join();
    ::DestroyWindow(window_);
  }
  Poster(const Poster&) = delete;
  Poster& operator=(const Poster&) = delete;

 private:
  HWND window_;
  std::atomic<bool> stop_{false};
  std::thread thread_;
};

struct CpuWay {
  const char* name;
  bool waking;
  std::function<bool()> run;
  bool countsWakeUps;  // the units' waits, or the loop's own count
};

struct CpuRun {
  double share;  // % of a core; negative when the program was not seen to end
  double wakeUpsPerSecond;
};

CpuRun MeasureCpu(Subjects& subjects, const CpuWay& way, Traffic traffic,
                  std::uint64_t& loopWakeUps, bool& fine) {
  subjects.UseWakingWaits(way.waking);
  std::unique_ptr<Poster> poster;
  if (traffic != Traffic::kNone) poster = std::make_unique<Poster>(traffic);
  loopWakeUps = 0;
  const std::uint64_t waitsBefore = subjects.Host().waits;
  const CpuSpan cpu;
  const std::int64_t start = NowTicks();
  const bool ended = way.run();
  const double wallMs = TicksToMs(NowTicks() - start);
  const std::uint64_t spent = cpu.Nanoseconds();
  const std::uint64_t wakeUps = loopWakeUps + (subjects.Host().waits - waitsBefore);
  poster.reset();
  subjects.Host().PumpEvents();
  subjects.UseWakingWaits(false);
  fine = fine && cpu.Fine();
  if (!ended) return {-1.0, 0.0};
  return {100.0 * spent / 1e6 / wallMs, static_cast<double>(wakeUps) * 1000.0 / wallMs};
}

// Microseconds of CPU for each wake-up a second that a way adds to its baseline.
std::string CostPerAddedWakeUp(double share, double wakeUps, double baseShare, double baseWakeUps) {
  if (wakeUps - baseWakeUps < 1.0) return "";
  return Fixed((share - baseShare) / 100.0 * 1e6 / (wakeUps - baseWakeUps), 0) +
         " us per added wake-up; ";
}

}  // namespace

void MeasureCpuWhileWaiting(Subjects& subjects, Table& table) {
  const std::wstring child = win32_test::ChildCommandLine(kTenSeconds);
  std::uint64_t loopWakeUps = 0;
  const CpuWay ways[] = {
      {"WaitForSingleObject(INFINITE)", false, [&] { return subjects.Raw(child); }, false},
      {"pump loop that never blocks", false, [&] { return BusyPumpLoop(subjects, child); }, false},
      {"MsgWaitForMultipleObjectsEx loop", false,
       [&] { return subjects.MsgWaitLoop(child, loopWakeUps); }, true},
      {"modRunholdSimple", false, [&] { return subjects.Simple(child); }, true},
      {"modRunholdSimple, waits wake on messages", true, [&] { return subjects.Simple(child); },
       true},
      {"modRunholdEnhanced, 500 ms", false, [&] { return subjects.Enhanced(child); }, true},
      {"modRunholdEnhanced, 500 ms, waits wake on messages", true,
       [&] { return subjects.Enhanced(child); }, true},
  };
  // The default wait of the same unit, against which a waking wait is held.
  auto defaultOf = [](std::size_t i) { return i == 4 ? std::size_t{3} : std::size_t{5}; };
  for (const Traffic traffic : {Traffic::kNone, Traffic::kSteady, Traffic::kBursts}) {
    const bool messages = traffic != Traffic::kNone;
    Samples shares[std::size(ways)];
    Samples wakeUps[std::size(ways)];
    bool fine = true;
    // With messages the figures move more from run to run: three rounds, in turns.
    const int rounds = messages ? 3 : 1;
    for (int round = 0; round < rounds; ++round) {
      for (std::size_t i = 0; i < std::size(ways); ++i) {
        // The busy loop's figure does not change with messages; once is enough.
        if (messages && i == 1) continue;
        const CpuRun run = MeasureCpu(subjects, ways[i], traffic, loopWakeUps, fine);
        if (run.share < 0.0) continue;
        shares[i].Add(run.share);
        wakeUps[i].Add(run.wakeUpsPerSecond);
      }
    }
    const std::string source = fine ? "schedstat" : "GetProcessTimes (20 ms steps)";
    const std::string measure = traffic == Traffic::kNone ? "CPU while waiting 10 s"
                                : traffic == Traffic::kSteady
                                    ? "CPU while waiting 10 s, 50 messages/s"
                                    : "CPU while waiting 10 s, bursts of 20 every 200 ms";
    for (std::size_t i = 0; i < std::size(ways); ++i) {
      if (messages && i == 1) continue;
      std::string note = source;
      if (i >= 3 && !messages) note = "goal < 0.5 % core; " + note;
      if (ways[i].waking) {
        const std::size_t own = defaultOf(i);
        if (messages) {
          note = CostPerAddedWakeUp(shares[i].Median(), wakeUps[i].Median(), shares[own].Median(),
                                    wakeUps[own].Median()) +
                 note;
        }
        note = Ratio(shares[i].Median(), shares[own].Median()) +
               " x the unit's default wait (goal <= 2); " + note;
        if (traffic == Traffic::kBursts) {
          note = Ratio(shares[i].Median(), shares[2].Median()) + " x the loop's; " + note;
        }
      } else if (messages && i == 2) {
        // Against the wait without end, which takes no message at all.
        note =
            CostPerAddedWakeUp(shares[i].Median(), wakeUps[i].Median(), shares[0].Median(), 0.0) +
            note;
      }
      if (messages && ways[i].countsWakeUps) {
        note = Fixed(wakeUps[i].Median(), 1) + " wake-ups/s; " + note;
      }
      table.AddTimed(measure, ways[i].name, shares[i], ways[0].name, shares[0], "% core", 3, note);
    }
  }
}

}  // namespace bench
