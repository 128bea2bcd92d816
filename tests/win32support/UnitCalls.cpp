/*
 * Packs the status texts into a host array and makes one call of the enhanced unit, turning named
 * fields into its positional arguments.
 */
#include "tests/win32support/UnitCalls.h"

#include <vector>

#include "launchers/modRunholdEnhanced.h"

namespace win32_test {

host::Variant StatusTextArray() {
  std::vector<host::Variant> elements;
  for (const std::wstring& text : kStatusTexts) {
    elements.push_back(host::Variant::FromString(host::win32::FromWide(text)));
  }
  return host::Variant::FromArray(
      host::VariantArray::OfElements(0, std::move(elements), u"String"));
}

EnhancedOutcome CallEnhanced(const EnhancedCall& call) {
  EnhancedOutcome outcome{host::kFalse, -1, u"unset"};
  // The unit writes into the last two fields of outcome directly, through its out-parameters.
  outcome.result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      call.commandLine, call.control, call.window, call.cycleSeconds, call.messages,
      call.waitMilliseconds, outcome.errorNumber, outcome.errorText, call.endMessage);
  return outcome;
}

}  // namespace win32_test
