// Wall time from the performance counter, which every process of the machine shares (a
// child of the bench stamps it as it ends), and this process's CPU time.
#pragma once

#include <windows.h>

#include <cstdint>

#include "host/win32/UniqueHandle.h"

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

// The performance counter that a child of the bench writes into the named mapping just
// before it ends (its "stamp" command); 0 until it has.
class ChildStamp {
 public:
  explicit ChildStamp(const wchar_t* name);
  void Clear() { *stamp_ = 0; }
  std::int64_t Ticks() const { return *stamp_; }

 private:
  host::win32::UniqueHandle mapping_;
  host::win32::UniqueMappedView view_;
  volatile LONGLONG* stamp_;
};

}  // namespace bench
