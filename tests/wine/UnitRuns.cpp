/*
 * Runs either launcher once with fixed arguments and gathers what it gave back into one value.
 * BothUnitsTest clears the state both modules keep and puts up a fresh form, so a test does not
 * inherit from the one before.
 */
#include "UnitRuns.h"

#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace wine_test {

SimpleRun RunSimpleOnce(const host::Text& commandLine) {
  // Set up before the launch, so that a box the unit shows is answered with OK instead of blocking
  // the run.
  MessageBoxCloser closer(IDOK);
  SimpleRun run{modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine), {}};
  for (const MessageBoxCloser::Box& box : closer.Boxes()) run.boxPrompts.push_back(box.prompt);
  return run;
}

EnhancedRun RunEnhancedOnce(const host::Text& commandLine, const host::ObjectRef& target) {
  static const host::Variant kStatusTexts = host::Variant::FromArray(host::VariantArray::OfElements(
      0,
      {host::Variant::FromString(u"Please Wait."), host::Variant::FromString(u"Running."),
       host::Variant::FromString(u"Close it when done.")},
      u"String"));
  const std::int32_t noWindow = 0;
  const std::int32_t cycleSeconds = 1;
  const std::int32_t defaultWait = 0;
  // Starting values of -1 and "unset" make it visible whether the unit wrote its error outputs: an
  // error number of 0 must have come from the run.
  EnhancedRun run{host::kFalse, -1, u"unset"};
  run.result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      commandLine, target, noWindow, cycleSeconds, kStatusTexts, defaultWait, run.errorNumber,
      run.errorText, u"Ended.");
  return run;
}

void BothUnitsTest::SetUp() {
  modRunholdSimple::ResetModuleStateForTesting();
  modRunholdEnhanced::ResetModuleStateForTesting();
  host::win32::forms::FormCreateArgs formArgs;
  formArgs.caption = u"Both Units";
  ui_ = MakeTestForm(std::move(formArgs));
}

}  // namespace wine_test
