// One call of the enhanced unit, its nine arguments by name, for the tests under Wine
// and the bench.
#pragma once

#include <cstdint>

#include "host/Boolean.h"
#include "host/Host.h"
#include "host/Object.h"
#include "host/Text.h"
#include "host/Variant.h"
#include "host/win32/WideText.h"
#include "tests/win32support/StatusTexts.h"

namespace win32_test {

// kStatusTexts as the unit takes them: an array of strings from index 0.
host::Variant StatusTextArray();

// Unless a call says otherwise: the program's texts, a one-second cycle and the
// program's wait step.
struct EnhancedCall {
  host::Text commandLine;
  host::ObjectRef control = nullptr;  // the target control, or none
  host::WindowHandle window = 0;      // the target window, or none
  std::int32_t cycleSeconds = 1;
  host::Variant messages = StatusTextArray();
  std::int32_t waitMilliseconds = 500;  // 0 or less: the unit's own, also 500
  host::Text endMessage = host::win32::FromWide(kEndMessage);
};

struct EnhancedOutcome {
  host::Boolean result;
  std::int32_t errorNumber;
  host::Text errorText;
};

// The out-parameters start as -1 and "unset", so that one the unit leaves alone shows.
EnhancedOutcome CallEnhanced(const EnhancedCall& call);

}  // namespace win32_test
