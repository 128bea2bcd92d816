/*
 * Builds the driver's table of scenarios and looks them up by name. An entry has a name, a
 * one-line description and a list of steps; the steps act on a shared Session, so a later one can
 * rely on what an earlier one left there, such as a held mouse button. AllScenarios puts the list
 * made here ahead of the one from EndingScenarios and keeps the result until the program ends, and
 * FindScenarios hands out pointers into it. Building the table moves no mouse: a call like
 * EnterHeldMode(...) only returns a step to be run later.
 */
#include "Scenarios.h"

#include "EndingScenarios.h"
#include "FormTexts.h"
#include "HeldModeSteps.h"
#include "ScenarioPieces.h"

namespace e2e {
namespace {

using namespace texts;

// The user holds the close box and lets go away from it, then drags the form by its
// title bar and lets go, while a unit waits: the form stays, and the wait sees its
// program's end as it would have without them.
std::vector<Step> HoldAndLetGo() {
  // Each hold needs its own release before the next one: EnterHeldMode sets leftButtonHeld, and
  // LetGoOfTheMouse does nothing unless it is set. The release lands 2 pixels in from the far
  // corner of the screen, at (1022, 766) on a 1024 by 768 screen, so the close box is not pressed
  // and the form must still be open.
  return {EnterHeldMode(HeldMode::CloseBox), LetGoOfTheMouse(), ExpectFormOpen(),
          EnterHeldMode(HeldMode::TitleBar), LetGoOfTheMouse(), ExpectFormOpen()};
}

// Where two waits are nested, the inner one must return before the outer one can, and that fixes
// the order of the steps. In both_units_waiting RunholdEnhanced waits inside RunholdSimple, so
// after Yes to the simple question no result shows until CloseNotepad(1) ends the inner wait; then
// kEnhancedTrue comes first and kSimpleFalse second. In nested_simple_close Yes ends the inner
// wait, and the program runs on without its form until CloseNotepad(0) ends the outer one.
// CloseNotepad counts from 0 in the order of launching.
std::vector<Scenario> MakeScenarios() {
  return {
      {L"start_state",
       L"the form as it opens; the close box closes it at once",
       {StartProgram(), CheckStartState(), Screenshot(L"start"),
        CloseForm(CloseWay::CloseBoxByMouse), ExpectProgramEnds()}},

      {L"options",
       L"the display options follow the unit, and keep their choice",
       {StartProgram(), ExpectOptions({}), Click(u"optEnhanced"), ExpectOptions({.enhanced = true}),
        Click(u"optDisplayByHWnd"), ExpectOptions({.enhanced = true, .byHWnd = true}),
        Click(u"optSimple"), ExpectOptions({.byHWnd = true}), Click(u"optEnhanced"),
        ExpectOptions({.enhanced = true, .byHWnd = true}), Click(u"optDisplayByControl"),
        ExpectOptions({.enhanced = true}), CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}},

      {L"keyboard",
       L"Tab moves by tab index, an arrow key picks the other unit, Space presses Close",
       {StartProgram(), ExpectFocus(u"Text1"), PressKey(VK_TAB, L"Tab"), ExpectFocus(u"optSimple"),
        PressKey(VK_DOWN, L"Down"), ExpectFocus(u"optEnhanced"), ExpectOptions({.enhanced = true}),
        PressKey(VK_TAB, L"Tab"), ExpectFocus(u"optDisplayByControl"), PressKey(VK_TAB, L"Tab"),
        ExpectFocus(u"btnShellToNotepad"), PressKey(VK_TAB, L"Tab"), ExpectFocus(u"btnClose"),
        PressKey(VK_SPACE, L"Space"), ExpectProgramEnds()}},

      {L"simple_run", L"RunholdSimple waits until Notepad is closed",
       Join({{StartProgram()},
             ShellSimple(),
             {Screenshot(L"waiting"), CloseNotepad(0), ExpectBox(kAppTitle, kSimpleTrue),
              CloseForm(CloseWay::CloseBox), ExpectProgramEnds()}})},

      {L"held_then_simple_program_ends",
       L"the mouse held and let go while RunholdSimple waits; then Notepad is closed",
       Join({{StartProgram()},
             ShellSimple(),
             HoldAndLetGo(),
             {CloseNotepad(0), ExpectBox(kAppTitle, kSimpleTrue), CloseForm(CloseWay::CloseButton),
              ExpectProgramEnds()}})},

      {L"held_then_enhanced_program_ends",
       L"the mouse held and let go while RunholdEnhanced waits; then Notepad is closed",
       Join({{StartProgram()},
             ChooseEnhanced(false),
             ShellEnhanced(),
             HoldAndLetGo(),
             {CloseNotepad(0), WaitForText1(kEndMessage), ExpectBox(kAppTitle, kEnhancedTrue),
              CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}})},

      {L"enhanced_by_reference", L"RunholdEnhanced writes its texts into Text1 as a control",
       Join({{StartProgram()},
             ChooseEnhanced(false),
             ShellEnhanced(),
             {Screenshot(L"status"), CloseNotepad(0), WaitForText1(kEndMessage),
              ExpectBox(kAppTitle, kEnhancedTrue), CloseForm(CloseWay::CloseButton),
              ExpectProgramEnds()}})},

      {L"enhanced_by_hwnd", L"RunholdEnhanced writes into Text1's window; no end message",
       Join({{StartProgram()},
             ChooseEnhanced(true),
             ShellEnhanced(),
             {CloseNotepad(0), ExpectBox(kAppTitle, kEnhancedTrue), ExpectText1HoldsStatusText(),
              CloseForm(CloseWay::CloseBox), ExpectProgramEnds()}})},

      {L"second_click_enhanced", L"a second click while RunholdEnhanced waits is refused",
       Join({{StartProgram()},
             ChooseEnhanced(false),
             ShellEnhanced(),
             {Click(u"btnShellToNotepad"), ExpectBox(kAppTitle, EnhancedFalse(2, kAlreadyRunning)),
              ExpectNoNewNotepad(), WaitForNextStatusText(), CloseNotepad(0),
              WaitForText1(kEndMessage), ExpectBox(kAppTitle, kEnhancedTrue),
              CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}})},

      {L"close_enhanced_no_then_yes", L"closing while RunholdEnhanced waits: No keeps, Yes cancels",
       Join({{StartProgram()},
             ChooseEnhanced(false),
             ShellEnhanced(),
             {CloseForm(CloseWay::CloseBoxByMouse),
              ExpectBox(kEnhancedQuestionTitle, kEnhancedQuestion, IDNO), WaitForNextStatusText(),
              ExpectFormOpen(), CloseForm(CloseWay::CloseBox),
              ExpectBox(kEnhancedQuestionTitle, kEnhancedQuestion, IDYES),
              ExpectBox(kAppTitle, kEnhancedCancelled), ExpectProgramEnds(),
              ExpectNotepadsStillRunning()}})},

      {L"close_simple_yes", L"\"Close\" while RunholdSimple waits, answered Yes",
       Join({{StartProgram()},
             ShellSimple(),
             {CloseForm(CloseWay::CloseButton),
              ExpectBox(kSimpleQuestionTitle, kSimpleQuestion, IDYES),
              ExpectBox(kAppTitle, kSimpleFalse), ExpectProgramEnds(),
              ExpectNotepadsStillRunning()}})},

      {L"both_units_waiting", L"both units wait: enhanced asked first; No to it, Yes to simple",
       Join({BothUnitsWaiting(),
             {CloseForm(CloseWay::CloseBox),
              ExpectBox(kEnhancedQuestionTitle, kEnhancedQuestion, IDNO),
              ExpectBox(kSimpleQuestionTitle, kSimpleQuestion, IDYES), ExpectFormOpen(),
              CloseNotepad(1), WaitForText1(kEndMessage), ExpectBox(kAppTitle, kEnhancedTrue),
              ExpectBox(kAppTitle, kSimpleFalse), ExpectFormOpen(),
              CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}})},

      {L"nested_simple_close",
       L"two RunholdSimple waits, one inside the other: Yes ends the inner one only",
       Join(
           {{StartProgram()},
            ShellSimple(),
            ShellSimple(),
            {CloseForm(CloseWay::CloseBox), ExpectBox(kSimpleQuestionTitle, kSimpleQuestion, IDYES),
             ExpectBox(kAppTitle, kSimpleFalse), ExpectFormGoneProgramRunning(), CloseNotepad(0),
             ExpectBox(kAppTitle, kSimpleTrue), ExpectProgramEnds()}})},

      {L"close_from_outside", L"a close from outside while both wait asks nothing, cancels both",
       Join({BothUnitsWaiting(),
             {CloseForm(CloseWay::FromOutside), ExpectBox(kAppTitle, kEnhancedCancelled),
              ExpectBox(kAppTitle, kSimpleFalse), ExpectProgramEnds(),
              ExpectNotepadsStillRunning()}})},

      {L"notepad_not_found",
       L"with Notepad off the search path nothing is launched",
       {HideNotepadFromSearchPath(), StartProgram(), Click(u"btnShellToNotepad"),
        ExpectBox(kAppTitle, kNotFound), ExpectNothingLaunched(), WaitForText1(L"Text1"),
        CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}},

      // Last: a session end also ends every other program with a window in the prefix.
      {L"session_end", L"the session ends while RunholdEnhanced waits: no question",
       Join({{StartProgram()},
             ChooseEnhanced(false),
             ShellEnhanced(),
             {CloseForm(CloseWay::SessionEnd), ExpectProgramEnds(ProgramEnd::BySessionEnd)}})},

      // The short session that ./scripts/run plays on a virtual display.
      {L"tour", L"a user runs Notepad through RunholdEnhanced and reads the result",
       Join({{StartProgram(), Screenshot(L"1-start")},
             ChooseEnhanced(false),
             ShellEnhanced(),
             {Screenshot(L"2-status-text"), CloseNotepad(0), WaitForText1(kEndMessage),
              ExpectBox(kAppTitle, kEnhancedTrue, IDOK, L"3-result"),
              CloseForm(CloseWay::CloseButton), ExpectProgramEnds()}})},
  };
}

}  // namespace

const std::vector<Scenario>& AllScenarios() {
  // Built once, on the first call, and never changed afterwards, so pointers to its elements stay
  // valid for later callers. The steps use text constants such as kEnhancedQuestion that are
  // themselves built at start-up, so the first call belongs after that, not in another file's
  // static initialiser.
  static const std::vector<Scenario> scenarios = [] {
    std::vector<Scenario> all = MakeScenarios();
    // The temporary vector lives until the loop ends, and the non-const reference lets each
    // scenario be moved out of it instead of copied with all its steps.
    for (Scenario& ending : EndingScenarios()) all.push_back(std::move(ending));
    return all;
  }();
  return scenarios;
}

// The result keeps the table's order and is empty when nothing matches; an unknown name is not an
// error here, so the caller has to look.
std::vector<const Scenario*> FindScenarios(const std::wstring& name) {
  // A name that ends in a dot asks for a group. The empty test must come first, because back() on
  // an empty string is undefined.
  const bool group = !name.empty() && name.back() == L'.';
  std::vector<const Scenario*> found;
  for (const Scenario& scenario : AllScenarios()) {
    // rfind with position 0 can match only at the start, which makes it a prefix test: "ending."
    // finds the scenarios whose names begin so, while "ending" without the dot needs a scenario of
    // exactly that name.
    if (group ? scenario.name.rfind(name, 0) == 0 : scenario.name == name) {
      found.push_back(&scenario);
    }
  }
  return found;
}

}  // namespace e2e
