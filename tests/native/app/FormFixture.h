// The test form on the fake host: its controls built from the form's own design table,
// its events wired to the handlers by the program's own wiring (app/frmtest/frmTestWiring.h),
// fresh module state of both units, and Notepad on the search path. Tests act as the user
// does (clicks, a close) and script what happens inside the launchers' waits as steps of
// the pump.
#pragma once

#include <gtest/gtest.h>

#include <cstdint>
#include <functional>
#include <map>
#include <memory>
#include <string>
#include <vector>

#include "app/frmtest/frmTestHandlers.h"
#include "host/fake/FakeControls.h"
#include "host/fake/FakeHost.h"
#include "tests/support/FakeHostChecks.h"
#include "tests/support/FreshUnits.h"

namespace form_test {

using host::Text;
using host::fake::FakeHost;
using host::fake::FakeObject;

constexpr char kNotepadPath[] = "C:\\WINDOWS\\system32\\notepad.exe";

class FormTest : public ::testing::Test {
 public:
  FormTest();
  ~FormTest() override;

  std::shared_ptr<FakeObject> Control(const Text& name) const;
  // The user clicks the control (a disabled one takes no click).
  void Click(const Text& name);
  // The user picks the unit and, for the enhanced one, the display option, as clicks.
  void ChooseEnhanced(const Text& displayOption = u"optDisplayByControl");

  // The run time's unload: QueryUnload first, then the form's windows go unless the
  // handler kept the form. Reason 1 comes through the Close button.
  void Close(std::int16_t unloadReason);
  bool formLoaded = true;
  std::vector<host::Boolean> cancelUnloadAnswers;  // CancelUnload after each QueryUnload

  // The next pump runs the next step once its condition holds, one step per pump.
  void Step(std::function<void()> action, std::function<bool()> when = nullptr);
  // Ends the program of the n-th launch (from 0), as the user closing that Notepad.
  void EndProgram(std::size_t launch);
  void EndEveryProgram();

  // Another caller of the units in the same program, on a command line of its own (the
  // form's command always runs "Notepad.exe"); the enhanced run shows its texts in a
  // window of that caller. What each call returned is kept in the order the calls
  // return: "RunholdSimple True", "RunholdEnhanced False 0" (with the error number).
  void RunSimpleAsOtherCaller(const Text& commandLine);
  void RunEnhancedAsOtherCaller(const Text& commandLine);
  std::vector<std::string> otherCallerResults;

  // The form's property writes since start, as "control.property=value".
  std::vector<std::string> Writes() const;
  std::vector<std::string> OkBoxPrompts() const;  // result boxes, without the questions
  std::vector<std::string> QuestionTitles() const;

  FakeHost fake;
  test_support::ScopedFreshUnits fresh;
  std::shared_ptr<FakeObject> form;
  host::WindowHandle formWindow = 0;
  host::WindowHandle text1Window = 0;
  std::shared_ptr<app::frmTest> handlers;

 private:
  void BuildFormFromDesign();
  void WireEvents();
  void Unload(std::int16_t unloadReason);
  void RunNextStep();

  host::ScopedCurrentHost scope_;
  std::map<Text, std::shared_ptr<FakeObject>> controls_;
  struct PumpStep {
    std::function<void()> action;
    std::function<bool()> when;
  };
  std::vector<PumpStep> steps_;
  std::size_t nextStep_ = 0;
};

}  // namespace form_test
