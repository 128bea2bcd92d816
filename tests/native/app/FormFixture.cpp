/*
 * Builds a form of fake controls from a design table, connects the click handlers to it and lets a
 * test drive it by clicks, closes and scripted pump steps. The constructor sets the pump action,
 * builds the controls and only then wires them, because wiring looks names up in the map that
 * building fills. A click goes through the fake control to its handler, while an unload asks the
 * handler first and destroys the windows only if it does not cancel. The reporting methods turn
 * what the host and the form recorded into plain strings that tests can compare.
 */
#include "FormFixture.h"

#include <stdexcept>
#include <utility>

#include "app/frmtest/frmTestDesign.h"
#include "app/frmtest/frmTestWiring.h"
#include "host/UnloadReason.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace form_test {

namespace {

std::shared_ptr<FakeObject> MakeFromDesign(const app::ControlDesign& design,
                                           const std::shared_ptr<FakeObject>& container,
                                           FakeHost& fake) {
  switch (design.kind) {
    case app::ControlKind::Label:
      return host::fake::MakeLabel(container, design.text);
    case app::ControlKind::TextBox:
      return host::fake::MakeTextBox(container, fake.AddWindow(), design.text);
    case app::ControlKind::Frame:
      return host::fake::MakeFrame(container, design.text);
    case app::ControlKind::OptionButton:
      return host::fake::MakeOptionButton(container, design.text, design.selected);
    case app::ControlKind::CommandButton:
      return host::fake::MakeCommandButton(container, design.text);
  }
  // The switch has no default, so a kind without a case ends up here and stops the fixture's
  // construction instead of leaving a null control in the map.
  throw std::logic_error("MakeFromDesign: unknown control kind");
}

}  // namespace

// scope_ can be built from fake because the header declares fake earlier: members are constructed
// in declaration order and destroyed in reverse, so fake also outlives scope_.
FormTest::FormTest() : scope_(fake) {
  fake.AddFileOnPath("Notepad.exe", kNotepadPath);
  fake.SetEveryPumpAction([this] { RunNextStep(); });
  BuildFormFromDesign();
  WireEvents();
}

FormTest::~FormTest() = default;

void FormTest::BuildFormFromDesign() {
  formWindow = fake.AddWindow();
  form = host::fake::MakeForm(formWindow, app::kFrmTestForm.caption);
  form->SetName(app::kFrmTestForm.name);
  for (const app::ControlDesign& design : app::kFrmTestControls) {
    // A container's row must come before the rows of the controls inside it, since at() throws for
    // a name not built yet. Rows without a container sit directly on the form.
    const std::shared_ptr<FakeObject> container =
        design.container != nullptr ? controls_.at(design.container) : form;
    std::shared_ptr<FakeObject> control = MakeFromDesign(design, container, fake);
    control->SetName(design.name);
    // This must not count as a write by the form: the start state test expects Writes() to be
    // empty after construction.
    control->SetDesignValue(u"Enabled",
                            host::Variant::FromBoolean(host::ToBoolean(design.enabled)));
    controls_[design.name] = std::move(control);
  }
  text1Window = Control(u"Text1")->Value(u"hWnd").ToLong();
}

void FormTest::WireEvents() {
  // An unknown name gives a null reference here, whereas Control() throws for it.
  const auto named = [this](const Text& name) -> host::ObjectRef {
    auto found = controls_.find(name);
    return found != controls_.end() ? found->second : nullptr;
  };
  handlers = std::make_shared<app::frmTest>(
      app::BindControls(named),
      app::frmTest::Form{.unload = [this] { Unload(host::unload_reason::kFormCode); },
                         .isLoaded = [this] { return formLoaded; }});
  // Reads the member when called instead of holding one handlers object, so a test that replaces
  // handlers changes what later events reach.
  const app::HandlersAtEvent handlersAtEvent = [this] { return handlers; };
  for (const auto& [name, control] : controls_) {
    if (auto onClick = app::ClickHandlerOf(name, handlersAtEvent)) {
      control->SetOnClick(std::move(onClick));
    }
  }
}

std::shared_ptr<FakeObject> FormTest::Control(const Text& name) const { return controls_.at(name); }

void FormTest::Click(const Text& name) { Control(name)->Click(); }

void FormTest::ChooseEnhanced(const Text& displayOption) {
  Click(u"optEnhanced");
  Click(displayOption);
}

void FormTest::Close(std::int16_t unloadReason) {
  if (unloadReason == host::unload_reason::kFormCode) {
    Click(u"btnClose");
  } else {
    Unload(unloadReason);
  }
}

void FormTest::Unload(std::int16_t unloadReason) {
  // Once the form is gone, a further unload asks nothing, records no answer and does not destroy
  // the windows twice.
  if (!formLoaded) return;
  host::Boolean cancel = host::kFalse;
  handlers->Form_QueryUnload(cancel, unloadReason);
  // Recorded before the check, so refused closes are kept too: one refused close followed by an
  // accepted one leaves two answers.
  cancelUnloadAnswers.push_back(cancel);
  if (cancel != host::kFalse) return;
  formLoaded = false;
  fake.DestroyWindow(text1Window);
  fake.DestroyWindow(formWindow);
}

void FormTest::Step(std::function<void()> action, std::function<bool()> when) {
  steps_.push_back(PumpStep{std::move(action), std::move(when)});
}

// Taken before it runs: a step may click "Shell To Notepad", whose wait pumps again.
void FormTest::RunNextStep() {
  if (nextStep_ == steps_.size()) return;
  // A step whose condition does not hold stays at the head and holds back the ones after it; the
  // next pump tries it again.
  if (steps_[nextStep_].when && !steps_[nextStep_].when()) return;
  // The action is copied because it may call Step(), and growing the vector would destroy the
  // stored function while it runs. The index moves first: while step 0 runs, nextStep_ is already
  // 1, so a pump inside it goes on to step 1.
  const std::function<void()> action = steps_[nextStep_++].action;
  action();
}

void FormTest::EndProgram(std::size_t launch) {
  fake.EndProcess(fake.Launches().at(launch).processId);
}

void FormTest::EndEveryProgram() {
  for (const FakeHost::LaunchMade& launch : fake.Launches()) fake.EndProcess(launch.processId);
}

namespace {
std::string ResultWord(host::Boolean result) { return result == host::kTrue ? "True" : "False"; }
}  // namespace

void FormTest::RunSimpleAsOtherCaller(const Text& commandLine) {
  const host::Boolean result = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine);
  otherCallerResults.push_back("RunholdSimple " + ResultWord(result));
}

void FormTest::RunEnhancedAsOtherCaller(const Text& commandLine) {
  const host::Variant messages = host::Variant::FromArray(
      host::VariantArray::OfElements(0, {host::Variant::FromString(u"Busy.")}, u"String"));
  const std::int32_t statusWindow = fake.AddWindow();
  // Starts at a value other than 0, so a call that never sets the number shows up as "-1" in the
  // result line.
  std::int32_t errorNumber = -1;
  Text errorText;
  const host::Boolean result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      commandLine, host::ObjectRef{}, statusWindow, 1, messages, 500, errorNumber, errorText, u"");
  otherCallerResults.push_back("RunholdEnhanced " + ResultWord(result) + " " +
                               std::to_string(errorNumber));
}

std::vector<std::string> FormTest::Writes() const {
  std::vector<std::string> writes;
  for (const FakeObject::Write& write : form->FormWrites()) {
    writes.push_back(U8(write.control) + "." + U8(write.name) + "=" + U8(write.value));
  }
  return writes;
}

std::vector<std::string> FormTest::OkBoxPrompts() const {
  std::vector<std::string> prompts;
  for (const FakeHost::MessageBoxShown& box : fake.MessageBoxes()) {
    // Compares the whole buttons value, so a box with further flags added to kOkOnly would not be
    // listed.
    if (box.buttons == host::msgbox::kOkOnly) prompts.push_back(U8(box.prompt));
  }
  return prompts;
}

std::vector<std::string> FormTest::QuestionTitles() const {
  std::vector<std::string> titles;
  for (const FakeHost::MessageBoxShown& box : fake.MessageBoxes()) {
    // A box shown without a title reads "(none)", which keeps it apart from one with an empty
    // title.
    if (box.buttons == host::msgbox::kYesNo) titles.push_back(U8(box.title.value_or(u"(none)")));
  }
  return titles;
}

}  // namespace form_test
