// What may end a waking wait, after each sequence of what the host did since its last
// look at the queue: our pump's ends, a launch, a box, the waits themselves.
#include <gtest/gtest.h>

#include <vector>

#include "host/QueueLook.h"

namespace {

enum Step {
  kLaunched,
  kQueueEmpty,
  kQuitLeft,
  kTimerAgain,
  kOnlyPaintLeft,
  kOnlyPaintLeftTimersRan,
  kPassSpent,
  kBox,
  kWait,  // asks; its answer is the row's next expected one
};

struct Row {
  const char* what;
  std::vector<Step> steps;
  std::vector<bool> newsOnly;  // each wait's answer, in order
};

// The waits' answers after the steps.
std::vector<bool> Play(const std::vector<Step>& steps) {
  host::QueueLook look;
  std::vector<bool> answers;
  for (Step step : steps) {
    switch (step) {
      case kLaunched:
        look.Launched();
        break;
      case kQueueEmpty:
        look.PumpEnded(host::PumpEnd::kQueueEmpty);
        break;
      case kQuitLeft:
        look.PumpEnded(host::PumpEnd::kQuitLeft);
        break;
      case kTimerAgain:
        look.PumpEnded(host::PumpEnd::kTimerAgain);
        break;
      case kOnlyPaintLeft:
        look.PumpEnded(host::PumpEnd::kOnlyUnvalidatedPaint);
        break;
      case kOnlyPaintLeftTimersRan:
        look.PumpEnded(host::PumpEnd::kOnlyUnvalidatedPaintAfterTimers);
        break;
      case kPassSpent:
        look.PumpEnded(host::PumpEnd::kSpent);
        break;
      case kBox:
        look.BoxShown();
        break;
      case kWait:
        answers.push_back(look.WaitBegins());
        break;
    }
  }
  return answers;
}

TEST(QueueLookTest, EachSequenceGivesTheNextWaitItsAnswer) {
  // clang-format off
  const Row rows[] = {
    {"a new host: the caller looked last",         {kWait},                                   {false}},
    {"a launch: the caller looked last",           {kLaunched, kWait},                        {false}},
    {"the pump emptied the queue",                 {kLaunched, kQueueEmpty, kWait},           {true}},
    {"the pump left a quit for the outer loop",    {kLaunched, kQuitLeft, kWait},             {true}},
    {"the pump left only a paint never validated", {kLaunched, kOnlyPaintLeft, kWait},        {true}},
    {"that paint, and timers ran after it",        {kLaunched, kOnlyPaintLeftTimersRan, kWait}, {false}},
    {"a timer whose handler outlasts its period",  {kLaunched, kTimerAgain, kWait},           {false}},
    {"the pass ran out with a stream left",        {kLaunched, kPassSpent, kWait},            {false}},
    {"asked once: a second wait with no pump",     {kLaunched, kQueueEmpty, kWait, kWait},    {true, false}},
    {"a run: a wait, then a pump before each",     {kLaunched, kWait, kQueueEmpty, kWait, kPassSpent, kWait, kQuitLeft, kWait},
                                                   {false, true, false, true}},
    {"a box between pump and wait",                {kLaunched, kQueueEmpty, kBox, kWait},     {false}},
    {"a box after the quit was left",              {kLaunched, kQuitLeft, kBox, kWait},       {false}},
    {"a pump after a box",                         {kLaunched, kBox, kQueueEmpty, kWait},     {true}},
    {"the latest pump's end counts",               {kLaunched, kQueueEmpty, kPassSpent, kWait, kPassSpent, kQueueEmpty, kWait},
                                                   {false, true}},
    {"a host that served a run launches again",    {kLaunched, kWait, kQueueEmpty, kWait, kQueueEmpty, kLaunched, kWait},
                                                   {false, true, false}},
    {"again, its last run ended on a quit",        {kLaunched, kWait, kQuitLeft, kLaunched, kWait}, {false, false}},
    {"a run nested in a handler, then its box",    {kLaunched, kWait, kLaunched, kWait, kQueueEmpty, kWait, kBox, kQueueEmpty, kWait},
                                                   {false, false, true, true}},
  };
  // clang-format on
  for (const Row& row : rows) {
    SCOPED_TRACE(row.what);
    EXPECT_EQ(Play(row.steps), row.newsOnly);
  }
}

}  // namespace
