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

// The CPU this process spends from its construction on, less what reading it costs: a
// reading opens a file per thread, which a process with a hundred threads pays for in
// its own figure (about 1 ms a reading there under Wine).
class CpuSpan {
 public:
  CpuSpan();
  std::uint64_t Nanoseconds() const;
  bool Fine() const { return start_.fine; }
  std::uint64_t ReadingCost() const { return readingCost_; }

 private:
  CpuTime start_{};
  std::uint64_t readingCost_ = 0;
};

}  // namespace bench
