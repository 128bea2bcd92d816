#include "launchers/modRunholdEnhancedPrivate.h"

namespace modRunholdEnhanced {

host::Boolean F_7_AB_1_IsArrayAllocated(const host::Variant& value) {
  if (!value.IsArray()) return host::kFalse;
  try {
    // Only an array that never received storage refuses to name a bound.
    value.Array().UpperBound(1);
    return host::kTrue;
  } catch (const host::RuntimeError&) {
    return host::kFalse;
  }
}

host::WindowHandle F_7_AB_1_GetHWndOfFormByControl(const host::ObjectRef& control) {
  host::Host& host = host::Current();
  // Nothing is caught here: a control that is not on a form is the caller's mistake, and
  // the run time's own error says more about it than a number of ours would.
  host::ObjectRef current = control;
  do {
    current = host.GetPropertyByName(current, u"Parent").ToObject();
  } while (host.IsControl(current) == host::kTrue);  // frames and other containers
  return host.GetPropertyByName(current, u"hwnd").ToLong();
}

}  // namespace modRunholdEnhanced
