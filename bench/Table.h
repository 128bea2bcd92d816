// The bench's one table: a row per subject, each against a baseline of the same run.
#pragma once

#include <string>
#include <vector>

#include "Samples.h"

namespace bench {

struct Row {
  std::string measure;
  std::string subject;
  std::size_t runs = 0;
  std::string median;
  std::string p95;
  std::string worst;
  std::string baseline;  // the baseline's name
  std::string ratio;     // subject / baseline
  std::string note;
};

class Table {
 public:
  void Add(Row row) { rows_.push_back(std::move(row)); }
  // Rows for timed samples: figures in `unit`, ratio of the medians.
  void AddTimed(const std::string& measure, const std::string& subject, const Samples& samples,
                const std::string& baseline, const Samples& baselineSamples,
                const std::string& unit, int decimals = 2, const std::string& note = "");
  std::string Markdown() const;

 private:
  std::vector<Row> rows_;
};

std::string Fixed(double value, int decimals);
std::string Ratio(double value, double baseline);

}  // namespace bench
