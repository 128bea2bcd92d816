#include "EndingScenarios.h"

#include "HeldModeSteps.h"
#include "ScenarioPieces.h"

namespace e2e {
namespace {

using namespace texts;

struct Ending {
  const wchar_t* name;
  CloseWay way;
  // The close box's reason: a question for each waiting unit. Every other way is a
  // close from outside: no question, every wait cancelled.
  bool asks;
  // Posted to the program's queue, not sent: it waits there while the system's loop
  // of a held close box takes only the mouse.
  bool posted = false;
};

const Ending kEndings[] = {
    {.name = L"posted_close", .way = CloseWay::FromOutside, .asks = false, .posted = true},
    {.name = L"sent_close", .way = CloseWay::SentClose, .asks = false},
    {.name = L"posted_sysclose", .way = CloseWay::CloseBox, .asks = true},
    {.name = L"sent_sysclose", .way = CloseWay::SentSysClose, .asks = true},
    {.name = L"alt_f4", .way = CloseWay::AltF4, .asks = true},
    {.name = L"session_end", .way = CloseWay::SessionEndSent, .asks = false},
    {.name = L"session_end_called_off", .way = CloseWay::SessionEndCalledOff, .asks = false},
    {.name = L"session_end_unasked", .way = CloseWay::SessionEndUnasked, .asks = false},
    {.name = L"posted_quit", .way = CloseWay::QuitFromOutside, .asks = false, .posted = true},
};

enum class OpenBox { None, Result, Question };

struct State {
  const wchar_t* name;
  std::vector<Step> reach;
  OpenBox open;
  // The questions a close box asks here, each answered Yes.
  std::vector<Step> questions;
  // From the form gone (or going) to the program's end.
  std::vector<Step> then;
  // With a box open the form is disabled and ignores the close box's request; what
  // follows then.
  std::vector<Step> thenIgnored = {};
  // The user holds the mouse (or has a menu open) while the close comes: only closes
  // from outside, which come whatever the user does, apply.
  bool held = false;
  // What follows a posted close instead, when the mode keeps it in the queue.
  std::vector<Step> thenPosted = {};
};

// Which unit waits while the user holds the mouse, and the box its cancelled wait shows.
struct Waiting {
  std::vector<Step> reach;
  std::wstring cancelledBox;
};

Waiting SimpleWaits() { return {ShellSimple(), kSimpleFalse}; }
// Its status timer ticks inside the system's loop.
Waiting EnhancedWaits() {
  return {Join({ChooseEnhanced(false), ShellEnhanced()}), kEnhancedCancelled};
}

// A unit waits while the user is in the middle of a mode that `reachMode` enters; a
// close from outside ends the mode with the form, the wait's box comes and the program
// ends. `gone` is what is seen to go with the form before the wait's box comes (a
// question that is open: until then it is still the program's box on the screen).
State HeldWhileWaiting(const wchar_t* name, const Waiting& waiting, std::vector<Step> reachMode,
                       bool postedWaitsForTheRelease = false, std::vector<Step> gone = {}) {
  const Step cancelledBox = ExpectBox(kAppTitle, waiting.cancelledBox);
  // The system's loop of a held close box takes only the mouse: a posted close waits
  // until the user lets go (away from the box, so that it presses nothing).
  std::vector<Step> thenPosted;
  if (postedWaitsForTheRelease) {
    thenPosted = {ExpectFormStaysOpen(), LetGoOfTheMouse(), cancelledBox, ExpectProgramEnds(),
                  ExpectNotepadsStillRunning()};
  }
  return {.name = name,
          .reach = Join({{StartProgram()}, waiting.reach, reachMode}),
          .open = OpenBox::None,
          .questions = {},
          .then = Join({gone,
                        {cancelledBox, ExpectProgramEnds(), LetGoOfTheMouse(),
                         ExpectNotepadsStillRunning()}}),
          .held = true,
          .thenPosted = std::move(thenPosted)};
}

std::vector<State> States() {
  const Step simpleQuestion = ExpectBox(kSimpleQuestionTitle, kSimpleQuestion, IDYES);
  const Step enhancedQuestion = ExpectBox(kEnhancedQuestionTitle, kEnhancedQuestion, IDYES);
  return {
      {.name = L"nothing_waiting",
       .reach = {StartProgram()},
       .open = OpenBox::None,
       .questions = {},
       .then = {ExpectProgramEnds()}},
      {.name = L"simple_waiting",
       .reach = Join({{StartProgram()}, ShellSimple()}),
       .open = OpenBox::None,
       .questions = {simpleQuestion},
       .then = {ExpectBox(kAppTitle, kSimpleFalse), ExpectProgramEnds(),
                ExpectNotepadsStillRunning()}},
      {.name = L"enhanced_waiting",
       .reach = Join({{StartProgram()}, ChooseEnhanced(false), ShellEnhancedStarted()}),
       .open = OpenBox::None,
       .questions = {enhancedQuestion},
       .then = {ExpectBox(kAppTitle, kEnhancedCancelled), ExpectProgramEnds(),
                ExpectNotepadsStillRunning()}},
      {.name = L"both_waiting",
       .reach = BothUnitsWaiting(),
       .open = OpenBox::None,
       .questions = {enhancedQuestion, simpleQuestion},
       .then = {ExpectBox(kAppTitle, kEnhancedCancelled), ExpectBox(kAppTitle, kSimpleFalse),
                ExpectProgramEnds(), ExpectNotepadsStillRunning()}},
      // The cancel ends only the inner wait; the outer one goes on without the form.
      {.name = L"nested_simple",
       .reach = Join({{StartProgram()}, ShellSimple(), ShellSimple()}),
       .open = OpenBox::None,
       .questions = {simpleQuestion},
       .then = {ExpectBox(kAppTitle, kSimpleFalse), ExpectFormGoneProgramRunning(),
                ExpectNotepadsStillRunning(), CloseNotepad(0), ExpectBox(kAppTitle, kSimpleTrue),
                ExpectProgramEnds()}},
      {.name = L"result_box_open",
       .reach = Join(
           {{StartProgram()}, ShellSimple(), {CloseNotepad(0), SeeBox(kAppTitle, kSimpleTrue)}}),
       .open = OpenBox::Result,
       .questions = {},
       .then = {ExpectFormGoneProgramRunning(), ExpectBox(kAppTitle, kSimpleTrue),
                ExpectProgramEnds()},
       .thenIgnored = {ExpectFormStaysOpen(), ExpectBox(kAppTitle, kSimpleTrue), ExpectFormOpen(),
                       CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}},
      // The close box was pressed and its question is still open. Once the form has
      // gone the question can keep nothing: it goes too, answered No.
      {.name = L"question_open",
       .reach =
           Join({{StartProgram()},
                 ShellSimple(),
                 {CloseForm(CloseWay::CloseBox), SeeBox(kSimpleQuestionTitle, kSimpleQuestion)}}),
       .open = OpenBox::Question,
       .questions = {},
       .then = {ExpectFormGoneProgramRunning(), ExpectBox(kAppTitle, kSimpleFalse),
                ExpectProgramEnds(), ExpectNotepadsStillRunning()},
       // The Yes answers the first close box.
       .thenIgnored = {ExpectFormStaysOpen(), simpleQuestion, ExpectBox(kAppTitle, kSimpleFalse),
                       ExpectProgramEnds(), ExpectNotepadsStillRunning()}},
      // Both wait and the first of the two questions is open: neither it nor the second
      // one outlives the form.
      {.name = L"questions_open",
       .reach = Join(
           {BothUnitsWaiting(),
            {CloseForm(CloseWay::CloseBox), SeeBox(kEnhancedQuestionTitle, kEnhancedQuestion)}}),
       .open = OpenBox::Question,
       .questions = {},
       .then = {ExpectFormGoneProgramRunning(), ExpectBox(kAppTitle, kEnhancedCancelled),
                ExpectBox(kAppTitle, kSimpleFalse), ExpectProgramEnds(),
                ExpectNotepadsStillRunning()},
       .thenIgnored = {ExpectFormStaysOpen(), enhancedQuestion, simpleQuestion,
                       ExpectBox(kAppTitle, kEnhancedCancelled), ExpectBox(kAppTitle, kSimpleFalse),
                       ExpectProgramEnds(), ExpectNotepadsStillRunning()}},
      HeldWhileWaiting(L"title_bar_held", SimpleWaits(), {EnterHeldMode(HeldMode::TitleBar)}),
      HeldWhileWaiting(L"close_box_held", SimpleWaits(), {EnterHeldMode(HeldMode::CloseBox)}, true),
      HeldWhileWaiting(
          L"question_dragged", SimpleWaits(),
          {CloseForm(CloseWay::CloseBox), SeeBox(kSimpleQuestionTitle, kSimpleQuestion),
           EnterHeldMode(HeldMode::QuestionTitleBar)},
          false, {ExpectFormGoneProgramRunning()}),
      HeldWhileWaiting(L"context_menu_open", SimpleWaits(),
                       {EnterHeldMode(HeldMode::Text1ContextMenu)}),
      HeldWhileWaiting(L"title_bar_held_enhanced_waiting", EnhancedWaits(),
                       {EnterHeldMode(HeldMode::TitleBar)}),
      HeldWhileWaiting(L"close_box_held_enhanced_waiting", EnhancedWaits(),
                       {EnterHeldMode(HeldMode::CloseBox)}, true),
  };
}

// The keyboard reaches the form only when no box is in front of it.
bool Applies(const Ending& ending, const State& state) {
  if (state.held) return !ending.asks;
  return ending.way != CloseWay::AltF4 || state.open == OpenBox::None;
}

}  // namespace

std::vector<Scenario> EndingScenarios() {
  std::vector<Scenario> scenarios;
  for (const Ending& ending : kEndings) {
    for (const State& state : States()) {
      if (!Applies(ending, state)) continue;
      std::vector<Step> steps = Join({state.reach, {CloseForm(ending.way)}});
      if (ending.asks && state.open != OpenBox::None) {
        steps = Join({steps, state.thenIgnored});
      } else if (ending.posted && !state.thenPosted.empty()) {
        steps = Join({steps, state.thenPosted});
      } else {
        if (ending.asks) steps = Join({steps, state.questions});
        steps = Join({steps, state.then});
      }
      scenarios.push_back({.name = std::wstring(L"ending.") + ending.name + L"." + state.name,
                           .story = std::wstring(ending.name) + L" with " + state.name,
                           .steps = std::move(steps)});
    }
  }
  return scenarios;
}

}  // namespace e2e
