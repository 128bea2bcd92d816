// Wall time from the performance counter, which every process of the machine shares, and
// this process's CPU time.
#pragma once

#include <cstdint>

namespace bench {

std::int64_t NowTicks();
double TicksToMs(std::int64_t ticks);

// CPU time of every thread of this process in nanoseconds. Under Wine, started by
// scripts/bench, it comes from the Linux side (/proc/<pid>/task/*/schedstat), which is
// exact; otherwise from GetProcessTimes, which moves in steps of about 20 ms under Wine.
struct CpuTime {
  std::uint64_t nanoseconds;
  bool fine;  // from schedstat
};
CpuTime ProcessCpuTime();

}  // namespace bench
