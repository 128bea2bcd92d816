// runheld_bench [measurement...]: the figures of ./scripts/bench, on the real backend.
// Prints one markdown table; every ratio is against a baseline measured in this same
// run. Without arguments it makes every measurement; otherwise those named.
#include <cstdio>
#include <cstring>
#include <string>

#include "Measurements.h"

int main(int argc, char** argv) {
  using Measurement = void (*)(bench::Subjects&, bench::Table&);
  const struct {
    const char* name;
    Measurement measure;
  } measurements[] = {
      {"overhead", &bench::MeasureRunOverhead},          {"exit", &bench::MeasureExitToReturn},
      {"responsiveness", &bench::MeasureResponsiveness}, {"cpu", &bench::MeasureCpuWhileWaiting},
      {"footprint", &bench::MeasureFootprintAndScale},   {"run", &bench::MeasureRunInterface},
      {"start", &bench::MeasureStartInterface},
  };
  auto wanted = [&](const char* name) {
    if (argc == 1) return true;
    for (int i = 1; i < argc; ++i) {
      if (std::strcmp(argv[i], name) == 0) return true;
    }
    return false;
  };
  bench::Subjects subjects;
  bench::Table table;
  for (const auto& measurement : measurements) {
    if (wanted(measurement.name)) measurement.measure(subjects, table);
  }
  std::fputs(table.Markdown().c_str(), stdout);
  return 0;
}
