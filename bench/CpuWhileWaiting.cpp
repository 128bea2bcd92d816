// CPU time that each way of waiting uses while the child runs for 10 s, as a share of
// one core. Floor: one wait without end. The other baseline: a loop that pumps without
// ever blocking, as a hand-rolled wait often is.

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

}  // namespace

void MeasureCpuWhileWaiting(Subjects& subjects, Table& table) {
  const std::wstring child = win32_test::ChildCommandLine(kTenSeconds);
  const Way ways[] = {
      {"WaitForSingleObject(INFINITE)", [&] { return subjects.Raw(child); }},
      {"pump loop that never blocks", [&] { return BusyPumpLoop(subjects, child); }},
      {"modRunholdSimple", [&] { return subjects.Simple(child); }},
      {"modRunholdEnhanced, 500 ms", [&] { return subjects.Enhanced(child); }},
  };
  Samples shares[std::size(ways)];
  bool fine = true;
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    const CpuTime cpuBefore = ProcessCpuTime();
    const std::int64_t start = NowTicks();
    const bool ended = ways[i].run();
    const double wallMs = TicksToMs(NowTicks() - start);
    const CpuTime cpuAfter = ProcessCpuTime();
    fine = fine && cpuBefore.fine;
    if (ended) shares[i].Add(100.0 * (cpuAfter.nanoseconds - cpuBefore.nanoseconds) / 1e6 / wallMs);
  }
  const std::string source = fine ? "schedstat" : "GetProcessTimes (20 ms steps)";
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    table.AddTimed("CPU while waiting 10 s", ways[i].name, shares[i], ways[0].name, shares[0],
                   "% core", 3, i >= 2 ? "goal < 0.5 % core; " + source : source);
  }
}

}  // namespace bench
