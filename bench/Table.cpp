/*
 * Formats timed samples into rows of ready-made text and joins the rows into one Markdown table.
 * Numbers become strings when a timed row is added, so rendering just concatenates cells in
 * insertion order.
 */
#include "Table.h"

#include <cstdio>

namespace bench {

std::string Fixed(double value, int decimals) {
  char text[64];
  std::snprintf(text, sizeof(text), "%.*f", decimals, value);
  return text;
}

std::string Ratio(double value, double baseline) {
  // A baseline of zero or less is caught before the division. Otherwise large ratios drop their
  // decimals: 5 against 2 gives "2.50", while 250 against 2 gives "125".
  if (baseline <= 0.0) return value <= 0.0 ? "1.00 (both 0)" : "n/a (baseline 0)";
  return Fixed(value / baseline, value / baseline >= 100 ? 0 : 2);
}

void Table::AddTimed(const std::string& measure, const std::string& subject, const Samples& samples,
                     const std::string& baseline, const Samples& baselineSamples,
                     const std::string& unit, int decimals, const std::string& note) {
  auto figure = [&](double value) { return Fixed(value, decimals) + " " + unit; };
  // The ratio compares medians, so a single slow run shows in the worst column without distorting
  // it.
  Add({measure, subject, samples.Count(), figure(samples.Median()), figure(samples.P95()),
       figure(samples.Worst()), baseline, Ratio(samples.Median(), baselineSamples.Median()), note});
}

std::string Table::Markdown() const {
  std::string text =
      "| measure | subject | runs | median | p95 | worst | baseline | ratio | note |\n"
      "|---|---|---:|---:|---:|---:|---|---:|---|\n";
  for (const Row& row : rows_) {
    text += "| " + row.measure + " | " + row.subject + " | " + std::to_string(row.runs) + " | " +
            row.median + " | " + row.p95 + " | " + row.worst + " | " + row.baseline + " | " +
            row.ratio + " | " + row.note + " |\n";
  }
  return text;
}

}  // namespace bench
