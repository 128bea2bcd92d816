/*
 * Builds the step lists that scenarios share, with larger pieces joined from smaller ones. Order
 * matters, since a launch uses the options chosen before it.
 */
#include "ScenarioPieces.h"

namespace e2e {

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts) {
  std::vector<Step> steps;
  // Steps are copied, because the elements of an initializer_list are const.
  for (const auto& part : parts) steps.insert(steps.end(), part.begin(), part.end());
  return steps;
}

std::vector<Step> ChooseEnhanced(bool byHWnd) {
  // Each click is followed by a check of the options, so a click without effect shows up here and
  // not in a later step.
  std::vector<Step> steps = {Click(u"optEnhanced"), ExpectOptions({.enhanced = true})};
  if (byHWnd) {
    steps.push_back(Click(u"optDisplayByHWnd"));
    steps.push_back(ExpectOptions({.enhanced = true, .byHWnd = true}));
  }
  return steps;
}

// "Initializing" is looked for first: it shows before the launch and only until the
// first status text.
std::vector<Step> ShellEnhancedStarted() {
  return {Click(u"btnShellToNotepad"), WaitForText1(texts::kInitializing), WaitForNewNotepad()};
}

std::vector<Step> ShellEnhanced() {
  return Join({ShellEnhancedStarted(), {WaitForNextStatusText()}});
}

std::vector<Step> ShellSimple() { return {Click(u"btnShellToNotepad"), WaitForNewNotepad()}; }

std::vector<Step> BothUnitsWaiting() {
  // The simple launch comes first, before ChooseEnhanced switches the option. The list ends
  // without waiting for the next status text, unlike ShellEnhanced.
  return Join({{StartProgram()}, ShellSimple(), ChooseEnhanced(false), ShellEnhancedStarted()});
}

}  // namespace e2e
