// runhold_bench: the figures of ./scripts/bench, on the real backend. Prints one
// markdown table; every ratio is against a baseline measured in this same run.
#include <cstdio>
#include <string>

#include "Measurements.h"

int main(int argc, char** argv) {
  const bool quick = argc > 1 && std::string(argv[1]) == "--quick";
  bench::Subjects subjects;
  bench::Table table;
  bench::MeasureRunOverhead(subjects, table);
  bench::MeasureExitToReturn(subjects, table);
  bench::MeasureResponsiveness(subjects, table);
  if (!quick) {
    bench::MeasureCpuWhileWaiting(subjects, table);
    bench::MeasureFootprintAndScale(subjects, table);
  }
  std::fputs(table.Markdown().c_str(), stdout);
  return 0;
}
