#include "Clock.h"

#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cwchar>
#include <string>

#include "host/win32/UniqueHandle.h"

namespace bench {
namespace {

// Under Wine, Z: is the Linux root. Files are opened by the Wine server, so /proc/self
// would be the server; the bench's own Linux process is found instead by the token that
// scripts/bench puts into its environment (a child of the bench has the token too, but
// another command line).
std::wstring FindOwnLinuxProcessFolder() {
  wchar_t token[128] = {};
  if (::GetEnvironmentVariableW(L"RUNHELD_BENCH_TOKEN", token, 128) == 0) return L"";
  const std::string wanted = "RUNHELD_BENCH_TOKEN=" + std::string(token, token + wcslen(token));
  auto readAll = [](const std::wstring& path) {
    std::string content;
    if (FILE* file = _wfopen(path.c_str(), L"rb")) {
      char chunk[4096];
      for (std::size_t n; (n = std::fread(chunk, 1, sizeof(chunk), file)) > 0;)
        content.append(chunk, n);
      std::fclose(file);
    }
    return content;
  };
  WIN32_FIND_DATAW found{};
  const host::win32::UniqueFindHandle search(::FindFirstFileW(L"Z:\\proc\\*", &found));
  if (!search) return L"";
  std::wstring own;
  do {
    if (found.cFileName[0] < L'0' || found.cFileName[0] > L'9') continue;
    const std::wstring folder = std::wstring(L"Z:\\proc\\") + found.cFileName + L"\\";
    // The program itself, whose first argument Wine makes its own path; not a loader
    // (wine, wine64) that names it later and waits, as the 64-bit one does.
    const std::string arguments = readAll(folder + L"cmdline");
    const std::string first = arguments.substr(0, arguments.find('\0'));
    const std::string name = "runheld_bench.exe";
    if (first.size() < name.size() ||
        first.compare(first.size() - name.size(), name.size(), name) != 0) {
      continue;
    }
    if (readAll(folder + L"environ").find(wanted + '\0') != std::string::npos) {
      own = folder;
      break;
    }
  } while (::FindNextFileW(search.get(), &found));
  return own;
}

bool ReadSchedstatNanoseconds(std::uint64_t& total) {
  static const std::wstring process = FindOwnLinuxProcessFolder();
  if (process.empty()) return false;
  const std::wstring tasks = process + L"task\\";
  WIN32_FIND_DATAW found{};
  const host::win32::UniqueFindHandle search(::FindFirstFileW((tasks + L"*").c_str(), &found));
  if (!search) return false;
  total = 0;
  int threads = 0;
  do {
    if (found.cFileName[0] == L'.') continue;
    FILE* file = _wfopen((tasks + found.cFileName + L"\\schedstat").c_str(), L"r");
    if (file == nullptr) continue;
    // Read as text: the 64-bit C run time's scanf does not take %llu.
    char line[128] = {};
    if (std::fgets(line, sizeof(line), file) != nullptr) {
      char* end = nullptr;
      const unsigned long long running = std::strtoull(line, &end, 10);
      if (end != line) {
        total += running;
        ++threads;
      }
    }
    std::fclose(file);
  } while (::FindNextFileW(search.get(), &found));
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

CpuSpan::CpuSpan() {
  // The cheapest of three back-to-back readings: the others met a scheduler's turn.
  constexpr int kTries = 3;
  start_ = ProcessCpuTime();
  for (int i = 0; i < kTries; ++i) {
    const CpuTime next = ProcessCpuTime();
    const std::uint64_t cost = next.nanoseconds - start_.nanoseconds;
    if (i == 0 || cost < readingCost_) readingCost_ = cost;
    start_ = next;
  }
}

std::uint64_t CpuSpan::Nanoseconds() const {
  const std::uint64_t spent = ProcessCpuTime().nanoseconds - start_.nanoseconds;
  return spent > readingCost_ ? spent - readingCost_ : 0;
}

// Backed by the paging file, which is what INVALID_HANDLE_VALUE asks for here.
ChildStamp::ChildStamp(const wchar_t* name)
    : mapping_(::CreateFileMappingW(INVALID_HANDLE_VALUE, nullptr, PAGE_READWRITE, 0,
                                    sizeof(LONGLONG), name)),
      view_(::MapViewOfFile(mapping_.get(), FILE_MAP_WRITE, 0, 0, sizeof(LONGLONG))),
      stamp_(static_cast<volatile LONGLONG*>(view_.get())) {}

}  // namespace bench
