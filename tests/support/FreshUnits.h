// What every test that calls the units on the fake host starts from: both units' module
// state fresh, and the system's texts for the codes the units' failures carry.
#pragma once

#include "host/fake/FakeHost.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace test_support {

// The texts the fake system gives for those codes, as Windows words them.
inline constexpr char kFileNotFoundText[] = "File not found.\r\n";          // 2
inline constexpr char kAccessDeniedText[] = "Access is denied.\r\n";        // 5
inline constexpr char kInvalidHandleText[] = "The handle is invalid.\r\n";  // 6
inline constexpr char kNotEnoughMemoryText[] =
    "Not enough memory resources are available.\r\n";                               // 8
inline constexpr char kInvalidParameterText[] = "The parameter is incorrect.\r\n";  // 87
inline constexpr char kInvalidWindowText[] = "Invalid window handle.\r\n";          // 1400

inline void SeedSystemTexts(host::fake::FakeHost& fake) {
  fake.SetSystemMessage(2, kFileNotFoundText);
  fake.SetSystemMessage(5, kAccessDeniedText);
  fake.SetSystemMessage(6, kInvalidHandleText);
  fake.SetSystemMessage(8, kNotEnoughMemoryText);
  fake.SetSystemMessage(87, kInvalidParameterText);
  fake.SetSystemMessage(1400, kInvalidWindowText);
}

// Both units reset while it lives: fresh for the run, and afterwards too, since the
// enhanced unit's state holds controls of a host that is about to go.
class ScopedFreshUnits {
 public:
  ScopedFreshUnits() { Reset(); }
  ~ScopedFreshUnits() { Reset(); }
  ScopedFreshUnits(const ScopedFreshUnits&) = delete;
  ScopedFreshUnits& operator=(const ScopedFreshUnits&) = delete;

 private:
  static void Reset() {
    modRunholdSimple::ResetModuleStateForTesting();
    modRunholdEnhanced::ResetModuleStateForTesting();
  }
};

}  // namespace test_support
