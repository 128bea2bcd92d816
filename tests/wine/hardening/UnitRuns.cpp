/*
 * Calls the simple or the enhanced unit once and hands back its result with the texts it gave; the
 * fixture's SetUp resets both units' module state before it makes the form.
 */
#include "tests/wine/hardening/UnitRuns.h"

#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace wine_test {

SimpleRun RunSimpleOnce(const host::Text& commandLine) {
  // Made before the call, which cannot return until its modal box is answered.
  MessageBoxCloser closer(IDOK);
  SimpleRun run{modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine), {}};
  for (const MessageBoxCloser::Box& box : closer.Boxes()) run.boxPrompts.push_back(box.prompt);
  return run;
}

win32_test::EnhancedOutcome RunEnhancedOnce(const host::Text& commandLine,
                                            const host::ObjectRef& target) {
  return win32_test::CallEnhanced({.commandLine = commandLine,
                                   .control = target,
                                   .waitMilliseconds = 0,
                                   .endMessage = u"Ended."});
}

void BothUnitsTest::SetUp() {
  modRunholdSimple::ResetModuleStateForTesting();
  modRunholdEnhanced::ResetModuleStateForTesting();
  ui_ = MakeTestForm(FormArgs(u"Both Units"));
}

}  // namespace wine_test
