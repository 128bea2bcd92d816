// What the process holds (handles, threads, committed memory, windows), and the table's
// rows that hold it before a number of runs to after them.
#pragma once

#include <string>

#include "Table.h"

namespace bench {

struct Holdings {
  double handles;
  double threads;
  double committedKiB;
  double windows;
};
Holdings HoldingsNow();

// A row per kind of holding, each with the time a run took.
void AddHoldingRows(Table& table, const std::string& subject, int runs, const Holdings& before,
                    const Holdings& after, double msPerRun);

}  // namespace bench
