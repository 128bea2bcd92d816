// A set of measured values and the figures the table prints from them.
#pragma once

#include <cstddef>
#include <vector>

namespace bench {

class Samples {
 public:
  void Add(double value) { values_.push_back(value); }
  std::size_t Count() const { return values_.size(); }
  double Median() const { return Quantile(0.5); }
  double P95() const { return Quantile(0.95); }
  double Worst() const;  // the largest value

 private:
  double Quantile(double q) const;
  std::vector<double> values_;
};

}  // namespace bench
