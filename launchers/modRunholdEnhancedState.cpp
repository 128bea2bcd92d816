/*
 * Keeps the enhanced unit's state in one function-local static, built on first use, so the
 * accessors and the reset share the same object.
 */
#include "host/SystemErrorText.h"
#include "launchers/modRunholdEnhancedPrivate.h"

namespace modRunholdEnhanced {
namespace {

ModuleState& Storage() {
  static ModuleState state;
  return state;
}

}  // namespace

ModuleState& MutableModuleState() { return Storage(); }
const ModuleState& ModuleStateView() { return Storage(); }
// Assigns in place, so references handed out earlier stay valid and then read the defaults.
void ResetModuleStateForTesting() { Storage() = ModuleState{}; }

host::Text F_7_AB_1_GetSystemErrorMessageText(const std::int32_t& systemErrorNumber) {
  return host::SystemErrorText(host::Current(), systemErrorNumber);
}

}  // namespace modRunholdEnhanced
