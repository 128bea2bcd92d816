#include "Clock.h"

#include <windows.h>

#include <cstdio>
#include <string>

namespace bench {
namespace {

// Z: is the Linux root under Wine, and the process's own file calls run on its Linux
// side, so /proc/self is this process.
bool ReadSchedstatNanoseconds(std::uint64_t& total) {
  const std::wstring tasks = L"Z:\\proc\\self\\task\\";
  WIN32_FIND_DATAW found{};
  HANDLE search = ::FindFirstFileW((tasks + L"*").c_str(), &found);
  if (search == INVALID_HANDLE_VALUE) return false;
  total = 0;
  int threads = 0;
  do {
    if (found.cFileName[0] == L'.') continue;
    FILE* file = _wfopen((tasks + found.cFileName + L"\\schedstat").c_str(), L"r");
    if (file == nullptr) continue;
    unsigned long long running = 0;
    if (std::fscanf(file, "%llu", &running) == 1) {
      total += running;
      ++threads;
    }
    std::fclose(file);
  } while (::FindNextFileW(search, &found));
  ::FindClose(search);
  return threads > 0;
}

}  // namespace

std::int64_t NowTicks() {
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  return now.QuadPart;
}

double TicksToMs(std::int64_t ticks) {
  static const double frequency = [] {
    LARGE_INTEGER f;
    ::QueryPerformanceFrequency(&f);
    return static_cast<double>(f.QuadPart);
  }();
  return static_cast<double>(ticks) * 1000.0 / frequency;
}

CpuTime ProcessCpuTime() {
  std::uint64_t nanoseconds = 0;
  if (ReadSchedstatNanoseconds(nanoseconds)) return {nanoseconds, true};
  FILETIME created, exited, kernel, user;
  ::GetProcessTimes(::GetCurrentProcess(), &created, &exited, &kernel, &user);
  auto hundreds = [](FILETIME t) {
    return (static_cast<std::uint64_t>(t.dwHighDateTime) << 32) | t.dwLowDateTime;
  };
  return {(hundreds(kernel) + hundreds(user)) * 100, false};
}

}  // namespace bench
