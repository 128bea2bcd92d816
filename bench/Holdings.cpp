/*
 * Reads the process's own handle, thread, memory and window counts into one value, and turns two
 * such values, taken before and after a series of runs, into four table rows.
 */
#include "Holdings.h"

#include "tests/win32support/ProcessProbe.h"

namespace bench {

Holdings HoldingsNow() {
  // A handle count that could not be read is shown as 0.
  return {static_cast<double>(probe::OwnHandleCount().value_or(0)),
          static_cast<double>(probe::OwnThreadCount()),
          static_cast<double>(probe::CommittedPrivateBytes()) / 1024.0,
          static_cast<double>(probe::OwnWindowCount())};
}

void AddHoldingRows(Table& table, const std::string& subject, int runs, const Holdings& before,
                    const Holdings& after, double msPerRun) {
  // The callers pass the runs that ended as expected, so 998 good ones of 1,000 are titled "998
  // runs".
  const std::string measure = "footprint, " + std::to_string(runs) + " runs";
  auto row = [&](const char* what, double was, double is, int decimals) {
    table.Add({measure, subject + ": " + what, static_cast<std::size_t>(runs),
               Fixed(was, decimals) + " -> " + Fixed(is, decimals), "", "", "before the runs",
               Ratio(is, was), "goal: no growth; " + Fixed(msPerRun, 1) + " ms a run"});
  };
  row("handles", before.handles, after.handles, 0);
  row("threads", before.threads, after.threads, 0);
  row("committed private KiB", before.committedKiB, after.committedKiB, 0);
  row("windows", before.windows, after.windows, 0);
}

}  // namespace bench
