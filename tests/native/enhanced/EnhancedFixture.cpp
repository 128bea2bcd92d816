#include "EnhancedFixture.h"

namespace enhanced_test {

using namespace modRunholdEnhanced;

host::Variant Strings(std::int32_t lowerBound, const std::vector<std::string>& texts) {
  std::vector<host::Variant> elements;
  for (const std::string& text : texts) elements.push_back(host::Variant::FromString(T(text)));
  return host::Variant::FromArray(
      host::VariantArray::OfElements(lowerBound, std::move(elements), u"String"));
}

host::Variant StatusTexts() {
  return Strings(0, {"Please Wait.", "Running Notepad.", "Close NotePad when done."});
}

std::vector<std::string> TextsOf(const host::Variant& messages) {
  if (F_7_AB_1_IsArrayAllocated(messages) == host::kFalse) return {"(no texts)"};
  std::vector<std::string> texts;
  try {
    const host::VariantArray& array = messages.Array();
    for (std::int32_t i = array.LowerBound(1); i <= array.UpperBound(1); ++i) {
      texts.push_back(U8(array.At(i).ToText()));
    }
  } catch (const host::RuntimeError&) {
    // A raise part way drops the texts read so far, so the result is either the complete list or
    // the marker alone.
    return {"(no texts)"};
  }
  return texts;
}

host::Boolean EnhancedCall::Run() {
  return F_7_AB_1_RunholdEnhanced(commandLine, control, window, cycleSeconds, messages,
                                  waitMilliseconds, errorNumber, errorText, endMessage);
}

StateSnapshot StateSnapshot::Take() {
  const ModuleState& state = CurrentModuleState();
  return StateSnapshot{state.running,           state.commandLine, state.targetWindow,
                       state.targetControl,     state.formWindow,  state.targetPropertyName,
                       TextsOf(state.messages), state.exitCode};
}

EnhancedTest::EnhancedTest() : scope_(fake) { test_support::SeedSystemTexts(fake); }

EnhancedTest::~EnhancedTest() = default;

Form EnhancedTest::AddForm(bool visible) {
  const host::WindowHandle window = fake.AddWindow(visible);
  // Rows of the failure table drop the returned Form, so its handle is kept here for their check
  // of the form window.
  lastFormWindow = window;
  return Form{host::fake::MakeForm(window), window};
}

EnhancedCall EnhancedTest::WindowCall() {
  EnhancedCall call;
  call.window = fake.AddWindow();
  return call;
}

void EnhancedTest::NextProgramRunsFor(std::uint32_t lifetimeMs) {
  fake.QueueLaunch(FakeHost::ProgramEndingAfter(lifetimeMs));
}

void EnhancedTest::TickInPumpsThenEnd(int ticks) {
  for (int tick = 1; tick <= ticks; ++tick) {
    // The action runs after this function has returned, so it copies its numbers. The process id
    // is read only at the pump, because nothing has been launched when the action is queued. With
    // ticks = 3, pumps 1 and 2 only fire the timers, and pump 3 also ends the program.
    fake.QueuePumpAction([this, tick, ticks] {
      fake.FireTimersNow();
      if (tick == ticks) fake.EndProcess(LastProcessId());
    });
  }
}

// Needs at least one recorded launch, since back() on an empty list is undefined.
std::int64_t EnhancedTest::LastProcessId() const { return fake.Launches().back().processId; }

std::vector<std::string> EnhancedTest::WindowWrites(host::WindowHandle window) const {
  std::vector<std::string> writes;
  for (const FakeHost::WindowTextWrite& write : fake.WindowTextWrites()) {
    if (write.window == window) writes.push_back(U8(write.text));
  }
  return writes;
}

}  // namespace enhanced_test
