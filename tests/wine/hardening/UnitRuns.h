// One call of each unit the way the hardening tests make many: the simple unit with its
// boxes answered and noted, the enhanced unit with a control target and its outputs.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <string>
#include <vector>

#include "host/Boolean.h"
#include "host/Object.h"
#include "host/Text.h"
#include "tests/win32support/UnitCalls.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace wine_test {

struct SimpleRun {
  host::Boolean result;
  std::vector<std::wstring> boxPrompts;
};
SimpleRun RunSimpleOnce(const host::Text& commandLine);

// The program's status texts in a one-second cycle, the unit's own wait step, an end
// message.
win32_test::EnhancedOutcome RunEnhancedOnce(const host::Text& commandLine,
                                            const host::ObjectRef& target);

// Both units as at program start, and a shown form whose text box is the enhanced
// unit's target.
class BothUnitsTest : public OwnFormTest {
 protected:
  void SetUp() override;
  TestForm ui_;
};

}  // namespace wine_test
