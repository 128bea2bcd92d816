// A whole run of a child that ends at once, through each unit and through the raw calls,
// in turns so that a drift of the machine falls on all alike.

#include <vector>

#include "Clock.h"
#include "Measurements.h"

namespace bench {

void AddWholeRunRows(Table& table, const std::string& measure, const Way* ways, std::size_t count) {
  // Process starts under Wine vary by tens of ms; 300 turns steady the medians.
  constexpr int kRounds = 300;
  std::vector<Samples> times(count);
  for (int round = 0; round < kRounds; ++round) {
    for (std::size_t i = 0; i < count; ++i) {
      const std::int64_t start = NowTicks();
      if (ways[i].run()) times[i].Add(TicksToMs(NowTicks() - start));
    }
  }
  for (std::size_t i = 0; i < count; ++i) {
    table.AddTimed(measure, ways[i].name, times[i], ways[0].name, times[0], "ms", 2,
                   i == 0 ? "" : "goal: ratio <= 1.05");
  }
}

void MeasureRunOverhead(Subjects& subjects, Table& table) {
  const std::wstring child = win32_test::ChildCommandLine(L"0");
  const Way ways[] = {
      {"CreateProcess + wait + close", [&] { return subjects.Raw(child); }},
      {"modRunholdSimple", [&] { return subjects.Simple(child); }},
      {"modRunholdEnhanced, 500 ms", [&] { return subjects.Enhanced(child); }},
  };
  AddWholeRunRows(table, "whole run", ways, std::size(ways));
}

}  // namespace bench
