/*
 * Matches a property name against the names an object answers, the text names first and then
 * "hWnd", and reads or writes the window that the callback gives. A name that matches neither
 * comes back as nullopt or false rather than as an error, so the caller can try names of its own,
 * such as "Parent", before it raises 438.
 */
#include "host/win32/WindowProperties.h"

#include "host/win32/WindowText.h"

namespace host::win32 {
namespace {

bool IsTextName(const WindowPropertyNames& names, const Text& name) {
  // Each pointer is tested first, so a null name matches nothing and never reaches the comparison.
  return (names.text != nullptr && SameNameIgnoringCase(name, names.text)) ||
         (names.otherText != nullptr && SameNameIgnoringCase(name, names.otherText));
}

bool IsHandleName(const WindowPropertyNames& names, const Text& name) {
  return names.handle && SameNameIgnoringCase(name, u"hWnd");
}

}  // namespace

std::optional<Variant> GetWindowProperty(const WindowPropertyNames& names, const Text& name,
                                         const WindowOfObject& window) {
  if (IsTextName(names, name)) return Variant::FromString(ReadWindowText(window()));
  if (IsHandleName(names, name)) return Variant::FromLong(HandleToLong(window()));
  return std::nullopt;
}

bool SetWindowProperty(const WindowPropertyNames& names, const Text& name, const Variant& value,
                       const WindowOfObject& window) {
  if (IsTextName(names, name)) {
    HWND target = window();  // an unloaded object's error before the value's
    WriteWindowText(target, value.ToText());
    return true;
  }
  if (IsHandleName(names, name)) throw ReadOnlyPropertyError();
  return false;
}

RuntimeError NoSuchPropertyError() { return StandardRuntimeError(run_error::kNoSuchProperty); }
RuntimeError ReadOnlyPropertyError() { return StandardRuntimeError(run_error::kReadOnlyProperty); }

}  // namespace host::win32
