// One call of each unit the way the hardening tests make many: the simple unit with its
// boxes answered and noted, the enhanced unit with a control target and its outputs.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "host/Object.h"
#include "host/Text.h"

namespace wine_test {

struct SimpleRun {
  std::int16_t result;
  std::vector<std::wstring> boxPrompts;
};
SimpleRun RunSimpleOnce(const host::Text& commandLine);

struct EnhancedRun {
  std::int16_t result;
  std::int32_t errorNumber;
  host::Text errorText;
};
// A one-second cycle of three status texts, the default wait interval, an end message.
EnhancedRun RunEnhancedOnce(const host::Text& commandLine, const host::ObjectRef& target);

}  // namespace wine_test
