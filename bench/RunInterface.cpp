// runheld::Run against the raw calls: a whole run against CreateProcessW and
// WaitForSingleObject, captured output against a ReadFile loop on a pipe, and what the
// process holds over 1,000 runs of each kind.
#include <string>

#include "Clock.h"
#include "Holdings.h"
#include "Measurements.h"
#include "host/win32/UniqueHandle.h"
#include "run/Run.h"

namespace bench {
namespace {

using host::win32::UniqueHandle;

constexpr DWORD kPipeSize = 64 * 1024;

runheld::RunOptions Child(std::vector<std::wstring> arguments,
                          runheld::Waiting waiting = runheld::Waiting::kBlock) {
  runheld::RunOptions options;
  options.program = win32_test::ChildPath();
  options.arguments = std::move(arguments);
  options.waiting = waiting;
  return options;
}

bool RunEnded(const runheld::RunOptions& options) { return runheld::Run(options).Exited(); }

// The child's output through an anonymous pipe, read by a plain ReadFile loop into one
// string, as a program without our interface would: the bytes it read.
std::size_t RawCapture(const std::wstring& commandLine) {
  SECURITY_ATTRIBUTES inheritable{sizeof(inheritable), nullptr, TRUE};
  HANDLE read = nullptr;
  HANDLE write = nullptr;
  if (!::CreatePipe(&read, &write, &inheritable, kPipeSize)) return 0;
  // Both ends were created inheritable, but the child is to get the writing end alone, so the flag
  // is taken off the reading end before the process starts.
  UniqueHandle ours(read);
  UniqueHandle theirs(write);
  ::SetHandleInformation(ours.get(), HANDLE_FLAG_INHERIT, 0);
  // CreateProcessW may write into the command line it is given, so it gets a terminated copy of
  // its own and not the caller's constant string.
  std::vector<wchar_t> line(commandLine.begin(), commandLine.end());
  line.push_back(L'\0');
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdOutput = theirs.get();
  host::win32::UniqueProcessInformation started;
  if (!::CreateProcessW(nullptr, line.data(), nullptr, nullptr, TRUE, 0, nullptr, nullptr, &startup,
                        started.put())) {
    return 0;
  }
  // Our copy of the writing end has to go before the loop. A pipe reports its end when the last
  // writing handle is closed; with this one open, ReadFile would wait forever after the child had
  // ended.
  theirs.reset();
  std::string output;
  std::vector<char> buffer(kPipeSize);
  DWORD got = 0;
  // The normal way out is a ReadFile that fails because the pipe is broken, so a failure here is
  // not treated as an error.
  while (::ReadFile(ours.get(), buffer.data(), kPipeSize, &got, nullptr) && got > 0) {
    output.append(buffer.data(), got);
  }
  ::WaitForSingleObject(started.get().hProcess, INFINITE);
  // A pipe or process that could not be created gives 0, which MeasureCapture drops because it is
  // not the expected size.
  return output.size();
}

// The command line and both option sets are built once, outside the timed part. The ways hold
// references to them, which is fine as AddWholeRunRows is done with the ways when it returns.
void MeasureWholeRun(Subjects& subjects, Table& table) {
  const std::wstring child = win32_test::ChildCommandLine(L"0");
  const runheld::RunOptions blocking = Child({L"0"});
  const runheld::RunOptions answering = Child({L"0"}, runheld::Waiting::kAnswerWindows);
  const Way ways[] = {
      {"CreateProcessW + WaitForSingleObject", [&] { return subjects.Raw(child); }},
      {"runheld::Run, blocking", [&] { return RunEnded(blocking); }},
      {"runheld::Run, answering windows", [&] { return RunEnded(answering); }},
  };
  AddWholeRunRows(table, "whole run (runheld::Run)", ways, std::size(ways));
}

// Time per MB of all that was read (the table's ratio of medians then reads time per MB:
// at most 1.11 is at least 0.9 of the loop's throughput), and the throughput in MB/s.
void MeasureCapture(Table& table) {
  constexpr int kRounds = 7;
  constexpr std::size_t kBytes = 100u * 1024 * 1024;
  const std::wstring size = std::to_wstring(kBytes);
  const std::wstring child = win32_test::ChildCommandLine(L"write " + size + L" 0");
  runheld::RunOptions output = Child({L"write", size, L"0"});
  output.output = runheld::Stream::Capture();
  // The two sizes go to output and error, so this child writes twice as much as the one above and
  // its time is divided by 200 MB.
  runheld::RunOptions both = Child({L"write", size, size});
  both.output = runheld::Stream::Capture();
  both.error = runheld::Stream::Capture();
  const struct {
    const char* name;
    std::size_t bytes;  // what a whole run reads
    std::function<std::size_t()> run;
  } ways[] = {
      {"ReadFile loop on a pipe, output", kBytes, [&] { return RawCapture(child); }},
      {"runheld::Run, output captured", kBytes, [&] { return runheld::Run(output).output.size(); }},
      {"runheld::Run, output and error at once (200 MB)", 2 * kBytes,
       [&] {
         const runheld::RunResult result = runheld::Run(both);
         return result.output.size() + result.error.size();
       }},
  };
  Samples msPerMegabyte[std::size(ways)];
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < std::size(ways); ++i) {
      const std::int64_t start = NowTicks();
      const std::size_t got = ways[i].run();
      const double ms = TicksToMs(NowTicks() - start);
      // A run that read too little or too much gives no sample. The size is divided by 1,048,576,
      // so 104,857,600 bytes are 100 MB: 250 ms give 2.5 ms/MB, and the run with both streams
      // reaches the same figure at 500 ms.
      if (got == ways[i].bytes) msPerMegabyte[i].Add(ms / (ways[i].bytes / 1048576.0));
    }
  }
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    // The inverse of the median: 2.5 ms/MB are 400 MB/s. This is also why a goal of 0.9 of the
    // throughput is written as a ratio of 1 / 0.9 = 1.11 in time.
    const double throughput = 1000.0 / msPerMegabyte[i].Median();
    table.AddTimed("capture, 100 MB a stream", ways[i].name, msPerMegabyte[i], ways[0].name,
                   msPerMegabyte[0], "ms/MB", 2,
                   Fixed(throughput, 0) + " MB/s" +
                       (i == 0 ? std::string() : "; goal: ratio <= 1.11 (>= 0.9x MB/s)"));
  }
}

void MeasureFootprint(Table& table) {
  constexpr int kRuns = 1000;
  constexpr int kWarmUpRuns = 20;
  runheld::RunOptions plain = Child({L"0"});
  // Output and error both get some bytes and the input has text, so each run sets up and takes
  // down all three redirections.
  runheld::RunOptions captured = Child({L"write", L"3000", L"2000"});
  captured.input = runheld::Stream::FromMemory("input");
  captured.output = runheld::Stream::Capture();
  captured.error = runheld::Stream::Capture();
  // The child would run for 60 s, but a timeout of 0 is up at once, so each run goes through the
  // ending of the tree.
  runheld::RunOptions ended = Child({L"60000"}, runheld::Waiting::kAnswerWindows);
  ended.timeout = std::chrono::milliseconds(0);
  ended.onTimeout = runheld::OnTimeout::kEndTree;
  const struct {
    const char* name;
    // A reference to the options above, which therefore have to outlive this table.
    const runheld::RunOptions& options;
    runheld::Outcome outcome;
  } kinds[] = {
      {"runheld::Run", plain, runheld::Outcome::kExited},
      {"runheld::Run, all three streams through pipes", captured, runheld::Outcome::kExited},
      {"runheld::Run, its tree ended at the timeout", ended, runheld::Outcome::kTimedOut},
  };
  for (const auto& kind : kinds) {
    for (int run = 0; run < kWarmUpRuns; ++run) runheld::Run(kind.options);
    const Holdings before = HoldingsNow();
    const std::int64_t start = NowTicks();
    int asExpected = 0;
    for (int run = 0; run < kRuns; ++run) {
      // Each kind names the outcome it should have: for the third a timeout is the success, and a
      // child that exited by itself would not be counted.
      asExpected += runheld::Run(kind.options).outcome == kind.outcome ? 1 : 0;
    }
    const double msPerRun = TicksToMs(NowTicks() - start) / kRuns;
    AddHoldingRows(table, kind.name, asExpected, before, HoldingsNow(), msPerRun);
  }
}

}  // namespace

void MeasureRunInterface(Subjects& subjects, Table& table) {
  MeasureWholeRun(subjects, table);
  MeasureCapture(table);
  MeasureFootprint(table);
}

}  // namespace bench
