// runheld::Start against a loop of one's own: from the child's last moment to its
// callback, against a MsgWaitForMultipleObjectsEx loop on the same kind of handle; the
// CPU of a thread whose loop idles with a hundred programs running, against the same
// loop with none; and what the process holds over 1,000 starts.
#include <optional>
#include <string>
#include <vector>

#include "Clock.h"
#include "Holdings.h"
#include "Measurements.h"
#include "host/win32/UniqueHandle.h"
#include "run/Start.h"

namespace bench {
namespace {

runheld::RunOptions Child(std::vector<std::wstring> arguments) {
  runheld::RunOptions options;
  options.program = win32_test::ChildPath();
  options.arguments = std::move(arguments);
  return options;
}

// A window's program's loop: waits for a message or `handle` (none: messages alone),
// dispatches, until `done` or `milliseconds` have passed.
template <typename Done>
void Loop(HANDLE handle, DWORD milliseconds, Done done) {
  // The 64-bit tick count does not wrap round in practice, so plain comparisons with the deadline
  // hold.
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  while (!done()) {
    // The time is read once for both the check and the subtraction below, so the remaining time
    // cannot fall below zero and turn into a huge unsigned wait.
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return;
    const DWORD count = handle != nullptr ? 1 : 0;
    // MWMO_INPUTAVAILABLE makes the wait return for input that is already in the queue, even if an
    // earlier call has seen it. Without the flag the loop could sleep on a message that is
    // waiting.
    const DWORD woke = ::MsgWaitForMultipleObjectsEx(
        count, &handle, static_cast<DWORD>(deadline - now), QS_ALLINPUT, MWMO_INPUTAVAILABLE);
    // The count has to be checked too: with no handle, WAIT_OBJECT_0 + 0 is the value that
    // announces a message, and the loop would leave at the first one.
    if (count == 1 && woke == WAIT_OBJECT_0) return;
    MSG message;
    // Takes all that is queued before `done` is asked again, since one wake-up may stand for
    // several messages.
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
  }
}

void MeasureEndToCallback(Table& table) {
  constexpr int kRounds = 30;
  constexpr wchar_t kStampName[] = L"runheld_bench_start_stamp";
  ChildStamp stamp(kStampName);
  const std::wstring commandLine =
      win32_test::ChildCommandLine(std::wstring(L"stamp 300 ") + kStampName);
  const runheld::RunOptions options = Child({L"stamp", L"300", kStampName});
  const struct {
    const char* name;
    // The moment the program's end was seen, 0 when it was not.
    std::function<std::int64_t()> run;
  } ways[] = {
      {"MsgWaitForMultipleObjectsEx loop on the process",
       [&]() -> std::int64_t {
         const host::win32::UniqueHandle process = StartProcess(commandLine);
         if (!process) return 0;
         Loop(process.get(), 10000, [] { return false; });
         return NowTicks();
       }},
      {"runheld::Start, its callback from the same loop",
       [&]() -> std::int64_t {
         // Declared before the program, so it is destroyed after it and the callback's reference
         // stays good for as long as the program object lives.
         std::int64_t seen = 0;
         const runheld::RunningProgram program =
             runheld::Start(options, [&](const runheld::RunResult&) { seen = NowTicks(); });
         Loop(nullptr, 10000, [&] { return seen != 0; });
         return seen;
       }},
  };
  Samples delays[std::size(ways)];
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < std::size(ways); ++i) {
      // Without this, a child that wrote no stamp would be measured against the stamp of the run
      // before.
      stamp.Clear();
      const std::int64_t seen = ways[i].run();
      if (seen != 0 && stamp.Ticks() != 0) delays[i].Add(TicksToMs(seen - stamp.Ticks()));
    }
  }
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    table.AddTimed("end to callback", ways[i].name, delays[i], ways[0].name, delays[0], "ms", 2,
                   i == 0 ? "" : "goal: p95 <= 2x the loop's");
  }
}

// Over 5 s each: the loop alone, then the loop with a hundred programs running.
void MeasureCpuWithAHundred(Table& table) {
  constexpr int kPrograms = 100;
  constexpr DWORD kSpan = 5000;
  std::uint64_t readingCost = 0;
  // CPU time as a percentage of the wall time: 5 ms of CPU in 5,000 ms are 0.1 %. The cost of a
  // reading is left in readingCost, which the next call overwrites.
  auto cpuShare = [&] {
    const CpuSpan cpu;
    const std::int64_t start = NowTicks();
    // The condition is never true, so the loop runs for its full span.
    Loop(nullptr, kSpan, [] { return false; });
    const double wallMs = TicksToMs(NowTicks() - start);
    readingCost = cpu.ReadingCost();
    return cpu.Nanoseconds() / 1e6 / wallMs * 100.0;
  };
  const double idle = cpuShare();
  // Copied now, because the second measurement replaces it.
  const std::uint64_t idleReadingCost = readingCost;
  std::vector<runheld::RunningProgram> programs;
  int started = 0;
  for (int i = 0; i < kPrograms; ++i) {
    // The children run for 60 s, far longer than the 5 s span, so that they do not end during it.
    programs.push_back(runheld::Start(Child({L"60000"}), [](const runheld::RunResult&) {}));
    // The row's title gives the number that did start, not the hundred asked for.
    started += programs.back().Started() ? 1 : 0;
  }
  const double running = cpuShare();
  // Ended after the second figure is taken, so that the work of ending them is not part of it.
  for (runheld::RunningProgram& program : programs) program.End();
  const bool fine = CpuSpan().Fine();
  auto readingNote = [](std::uint64_t cost) {
    return Fixed(cost / 1e6, 2) + " ms a reading taken off";
  };
  table.Add({"CPU of the loop's process, 5 s", "idle message loop", 1, Fixed(idle, 3) + " %", "",
             "", "", "",
             std::string(fine ? "schedstat" : "GetProcessTimes (20 ms steps)") + "; " +
                 readingNote(idleReadingCost)});
  table.Add({"CPU of the loop's process, 5 s",
             "the same with " + std::to_string(started) + " programs of runheld::Start running", 1,
             Fixed(running, 3) + " %", "", "", "idle message loop", Ratio(running, idle),
             "goal: within 2x of the idle loop; " + readingNote(readingCost)});
}

void MeasureFootprint(Table& table) {
  constexpr int kStarts = 1000;
  constexpr int kWarmUp = 20;
  const runheld::RunOptions plain = Child({L"0"});
  // One start, followed by the loop until the callback has run. Two flags are needed, as a program
  // can end without having exited normally; if no callback comes within 10 s, the result is false
  // and the start is not counted.
  auto once = [&] {
    bool ended = false;
    bool exited = false;
    const runheld::RunningProgram program =
        runheld::Start(plain, [&](const runheld::RunResult& result) {
          ended = true;
          exited = result.Exited();
        });
    Loop(nullptr, 10000, [&] { return ended; });
    return exited;
  };
  for (int i = 0; i < kWarmUp; ++i) once();
  const Holdings before = HoldingsNow();
  const std::int64_t start = NowTicks();
  int asExpected = 0;
  for (int i = 0; i < kStarts; ++i) asExpected += once() ? 1 : 0;
  const double msPerRun = TicksToMs(NowTicks() - start) / kStarts;
  AddHoldingRows(table, "runheld::Start, to its callback", asExpected, before, HoldingsNow(),
                 msPerRun);
}

}  // namespace

// The subjects are not used here, but the parameter is needed to fit the function type of the
// table in main.
void MeasureStartInterface(Subjects&, Table& table) {
  MeasureEndToCallback(table);
  MeasureCpuWithAHundred(table);
  MeasureFootprint(table);
}

}  // namespace bench
