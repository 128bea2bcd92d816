#include "Samples.h"

#include <algorithm>
#include <cmath>

namespace bench {

double Samples::Worst() const {
  return values_.empty() ? 0.0 : *std::max_element(values_.begin(), values_.end());
}

// Nearest rank: a figure that some run actually gave.
double Samples::Quantile(double q) const {
  if (values_.empty()) return 0.0;
  std::vector<double> sorted = values_;
  std::sort(sorted.begin(), sorted.end());
  const auto rank = static_cast<std::size_t>(std::ceil(q * static_cast<double>(sorted.size())));
  return sorted[std::min(sorted.size(), std::max<std::size_t>(rank, 1)) - 1];
}

}  // namespace bench
