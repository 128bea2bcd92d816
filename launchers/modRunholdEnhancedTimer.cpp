#include <limits>
#include <optional>

#include "launchers/modRunholdEnhancedErrorTexts.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdEnhancedPrivate.h"

namespace modRunholdEnhanced {
namespace {

void ShowNextStatusText() {
  ModuleState& state = MutableModuleState();
  host::Host& host = host::Current();

  // The index advances before anything can fail, so a tick that shows nothing still
  // moves the rotation on.
  if (state.messageIndex == std::numeric_limits<std::int32_t>::max()) {
    throw host::StandardRuntimeError(host::run_error::kOverflow);
  }
  ++state.messageIndex;
  const host::VariantArray& messages = state.messages.Array();
  // Strictly greater, so the element at the upper bound gets its turn. An index left
  // above a shorter array by an earlier run wraps here too.
  if (state.messageIndex > messages.UpperBound(1)) state.messageIndex = messages.LowerBound(1);
  const host::Text text = messages.At(state.messageIndex).ToText();

  if (state.targetWindow != 0) {
    const host::WindowHandle window = state.targetWindow;
    if (host.IsWindow(window) == 0 || host.IsWindowVisible(window) == 0) return;
    if (host.SetWindowTextA(window, text) != 0) return;
    host.ShowMessageBox(error_text::TickSetWindowTextFailurePrompt(LastSystemFailure(host)),
                        host::msgbox::kOkOnly, std::nullopt);
    return;
  }
  // A control has no window test of its own that every kind answers, so its form stands in.
  if (host.IsWindow(state.formWindow) == 0 || host.IsWindowVisible(state.formWindow) == 0) return;
  const host::ObjectRef control = state.targetControl;
  host.SetPropertyByName(control, state.targetPropertyName, host::Variant::FromString(text),
                         host::kLocaleEnglishUs);
}

}  // namespace

void HOST_CALLBACK F_7_AB_1_TimerProc(void* /*window*/, std::uint32_t /*message*/,
                                      std::uintptr_t /*timerId*/, std::uint32_t /*time*/) {
  try {
    ShowNextStatusText();
  } catch (...) {
    // Windows called us, so no caller of ours could receive the error, and nothing may
    // unwind into the message loop. The tick is dropped as silently as one on a hidden
    // window; the index has already moved on, so an index below a raised lower bound
    // climbs back into range on later ticks.
  }
}

void F_7_AB_1_EndTimer() {
  host::Host& host = host::Current();
  if (host.KillTimer(0, CurrentModuleState().timerId) != 0) return;
  host.ShowMessageBox(error_text::KillTimerFailurePrompt(LastSystemFailure(host)),
                      host::msgbox::kOkOnly, std::nullopt);
}

}  // namespace modRunholdEnhanced
