// What the process holds before and after 1,000 runs of each unit, a 10-deep nest of
// simple runs, and a second enhanced call made inside a wait.
#include <vector>

#include "Clock.h"
#include "Holdings.h"
#include "Measurements.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"
#include "tests/win32support/ThreadTimer.h"

namespace bench {
namespace {

// The nest: every timer tick served inside a waiting simple run starts the next level.
constexpr int kNestDepth = 10;
// A timer callback gets no pointer of the caller's, so the two below find the subjects and the
// command line in these variables. MeasureFootprintAndScale sets them before it starts a timer.
Subjects* nestSubjects = nullptr;
std::wstring nestChild;
int nestDepth = 0;
std::vector<bool> nestResults;

// The first level is started and counted by MeasureFootprintAndScale, so ticks add at most nine
// more. The depth is not lowered when a run returns: a level that has ended is not replaced.
void CALLBACK NestDeeper(HWND, UINT, UINT_PTR, DWORD) {
  if (nestDepth >= kNestDepth) return;
  // Counted before the call, because the next tick is served inside it and must see the new depth.
  ++nestDepth;
  // An inner run returns before the one around it, so the results stand from the innermost level
  // outwards.
  nestResults.push_back(nestSubjects->Simple(nestChild));
}

// The refusal: a tick inside the enhanced unit's wait makes a second call, once.
int nestedErrorNumber = -1;
// The timer goes before the second call, so that no later tick makes a third.
void CALLBACK CallEnhancedAgain(HWND, UINT, UINT_PTR timer, DWORD) {
  ::KillTimer(nullptr, timer);
  nestedErrorNumber = nestSubjects->EnhancedErrorNumber(nestChild);
}

}  // namespace

void MeasureFootprintAndScale(Subjects& subjects, Table& table) {
  constexpr int kRuns = 1000;
  constexpr int kWarmUpRuns = 20;
  const std::wstring endsAtOnce = win32_test::ChildCommandLine(L"0");
  const Way units[] = {
      {"modRunholdSimple", [&] { return subjects.Simple(endsAtOnce); }},
      {"modRunholdEnhanced", [&] { return subjects.Enhanced(endsAtOnce); }},
  };
  for (const Way& unit : units) {
    // What the first runs allocate once and keep falls before the first count, and so does not
    // look like growth.
    for (int run = 0; run < kWarmUpRuns; ++run) unit.run();
    const Holdings before = HoldingsNow();
    const std::int64_t start = NowTicks();
    int ended = 0;
    for (int run = 0; run < kRuns; ++run) ended += unit.run() ? 1 : 0;
    const double msPerRun = TicksToMs(NowTicks() - start) / kRuns;
    AddHoldingRows(table, unit.name, ended, before, HoldingsNow(), msPerRun);
  }

  nestSubjects = &subjects;
  nestChild = win32_test::ChildCommandLine(L"1500");
  nestDepth = 0;
  nestResults.clear();
  const Holdings beforeNest = HoldingsNow();
  double nestMs = 0;
  {
    const win32_test::ThreadTimer nestTimer(100, &NestDeeper);
    const std::int64_t start = NowTicks();
    ++nestDepth;
    nestResults.push_back(subjects.Simple(nestChild));
    nestMs = TicksToMs(NowTicks() - start);
  }
  int nestTrue = 0;
  for (bool ended : nestResults) nestTrue += ended ? 1 : 0;
  const bool idle = modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning() == host::kFalse &&
                    modRunholdSimple::F_7_AB_1_RunholdSimpleCommandLine().empty();
  // The ratio is held against the ten levels wanted, not those started: if eight started and all
  // gave True, the text says 8 of 8 but the ratio is 8 to 10.
  table.Add({"scale", "10-deep nest of modRunholdSimple", nestResults.size(),
             std::to_string(nestTrue) + " of " + std::to_string(nestResults.size()) + " True", "",
             Fixed(nestMs, 0) + " ms in all", "all True, idle after", Ratio(nestTrue, kNestDepth),
             std::string(idle ? "idle after" : "NOT idle after") + "; handles " +
                 Fixed(beforeNest.handles, 0) + " -> " + Fixed(HoldingsNow().handles, 0)});

  // Stays -1 if the tick never comes, and the row then says "differs".
  nestedErrorNumber = -1;
  ::SetTimer(nullptr, 0, 700, &CallEnhancedAgain);
  const bool outerEnded = subjects.Enhanced(nestChild);
  table.Add({"scale", "second modRunholdEnhanced call inside a wait", 1,
             "refused with " + std::to_string(nestedErrorNumber), "",
             outerEnded ? "outer run True" : "outer run NOT True", "refused with 2, outer True",
             nestedErrorNumber == 2 && outerEnded ? "1.00" : "differs", ""});
}

}  // namespace bench
