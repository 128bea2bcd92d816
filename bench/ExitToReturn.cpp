// From the child's last moment (the performance counter it writes just before it ends)
// to the return of the call that waited for it.

#include "Clock.h"
#include "Measurements.h"

namespace bench {

void MeasureExitToReturn(Subjects& subjects, Table& table) {
  constexpr int kRounds = 30;
  constexpr wchar_t kStampName[] = L"runhold_bench_stamp";
  ChildStamp stamp(kStampName);
  // Past the units' first wait, so that their ends are seen inside the wait loop.
  const std::wstring child = win32_test::ChildCommandLine(std::wstring(L"stamp 700 ") + kStampName);
  const Way ways[] = {
      {"CreateProcess + WaitForSingleObject(INFINITE)", [&] { return subjects.Raw(child); }},
      {"modRunholdSimple", [&] { return subjects.Simple(child); }},
      {"modRunholdEnhanced, 500 ms", [&] { return subjects.Enhanced(child); }},
      // What writing the closing text into the text box adds.
      {"modRunholdEnhanced, 500 ms, no end message",
       [&] { return subjects.Enhanced(child, 500, u""); }},
  };
  Samples delays[std::size(ways)];
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < std::size(ways); ++i) {
      stamp.Clear();
      const bool ended = ways[i].run();
      const std::int64_t returned = NowTicks();
      if (ended && stamp.Ticks() != 0) delays[i].Add(TicksToMs(returned - stamp.Ticks()));
    }
  }
  for (std::size_t i = 0; i < std::size(ways); ++i) {
    const double overRaw = delays[i].Median() - delays[0].Median();
    table.AddTimed("exit to return", ways[i].name, delays[i], ways[0].name, delays[0], "ms", 2,
                   i == 0 ? "" : "median " + Fixed(overRaw, 2) + " ms over raw (goal <= 2 ms)");
  }
}

}  // namespace bench
