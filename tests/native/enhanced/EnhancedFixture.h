// Shared set-up for the enhanced launcher's tests: a fresh fake host and module state
// per test, one call's nine arguments with the test form's values, and readable views
// of what the fake recorded.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/fake/FakeControls.h"
#include "host/fake/FakeHost.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "tests/support/FakeHostChecks.h"
#include "tests/support/FreshUnits.h"

namespace enhanced_test {

using host::Text;
using host::fake::FakeHost;
using host::fake::FakeObject;
using host::fake::FakeObjectArgs;

inline Text T(const std::string& utf8) { return host::TextFromUtf8(utf8); }

// One dimension from `lowerBound`, declared as String like the test form's array.
host::Variant Strings(std::int32_t lowerBound, const std::vector<std::string>& texts);
// The three status texts that the test form passes.
host::Variant StatusTexts();
// A one-dimensional array's texts from its lower bound up; "(no texts)" for anything else.
std::vector<std::string> TextsOf(const host::Variant& messages);

constexpr char kEndMessage[] = "Shell'd Application has terminated.";

// The nine arguments of one call. The out-parameters start stale so that every test
// sees them reset.
struct EnhancedCall {
  Text commandLine = u"Notepad.exe";
  host::ObjectRef control;
  std::int32_t window = 0;
  std::int32_t cycleSeconds = 3;
  host::Variant messages = StatusTexts();
  std::int32_t waitMilliseconds = 500;
  std::int32_t errorNumber = -1;
  Text errorText = u"stale";
  Text endMessage = T(kEndMessage);

  host::Boolean Run();
};

// The parts of the module state that a call may change.
struct StateSnapshot {
  host::Boolean running;
  Text commandLine;
  host::WindowHandle targetWindow;
  host::ObjectRef targetControl;
  host::WindowHandle formWindow;
  Text targetPropertyName;
  std::vector<std::string> messages;  // the stored array's texts, TextsOf
  std::optional<std::uint32_t> exitCode;
  static StateSnapshot Take();
};

struct Form {
  std::shared_ptr<FakeObject> form;
  host::WindowHandle window;
};

class EnhancedTest : public ::testing::Test {
 public:
  EnhancedTest();
  ~EnhancedTest() override;

  Form AddForm(bool visible = true);
  // A call that targets a fresh visible window.
  EnhancedCall WindowCall();
  // The next launch gives a program that ends after `lifetimeMs` of virtual time.
  void NextProgramRunsFor(std::uint32_t lifetimeMs);
  // The next `ticks` pumps each fire the status timer once; the last one also ends the
  // program, so the run ends at its next wait.
  void TickInPumpsThenEnd(int ticks);
  std::int64_t LastProcessId() const;

  std::vector<std::string> WindowWrites(host::WindowHandle window) const;

  FakeHost fake;
  test_support::ScopedFreshUnits fresh;
  host::WindowHandle lastFormWindow = 0;  // of the form that AddForm made last

 private:
  host::ScopedCurrentHost scope_;
};

// The texts the fake system gives for the codes the tests use.
using test_support::kFileNotFoundText;
using test_support::kInvalidHandleText;
using test_support::kInvalidParameterText;
using test_support::kInvalidWindowText;
using test_support::kNotEnoughMemoryText;

}  // namespace enhanced_test
