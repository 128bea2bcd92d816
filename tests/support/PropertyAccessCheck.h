// Checks one row of the property table on a form or control of either backend.
#pragma once

#include <cstdint>
#include <string>

#include "host/Object.h"
#include "host/RuntimeError.h"
#include "host/Text.h"
#include "host/Variant.h"
#include "tests/support/ControlPropertyTable.h"

namespace control_properties {

// Reads the property, then writes it back unchanged (a text when it cannot be read), so
// the object is left as it was. Gives what differs from the row; empty when nothing does.
inline std::string PropertyAccessMismatch(host::Object& object, const PropertyAccess& row) {
  const std::string where = host::Utf8FromText(row.kind) + "." + host::Utf8FromText(row.property);
  std::string mismatch;
  const auto expect = [&](const char* operation, std::int32_t expected, std::int32_t actual) {
    if (expected == actual) return;
    mismatch += where + ": " + operation + " raised " + std::to_string(actual) + ", expected " +
                std::to_string(expected) + "; ";
  };
  if (object.TypeName() != row.kind) {
    return where + ": the object is a " + host::Utf8FromText(object.TypeName());
  }

  host::Variant value = host::Variant::FromString(u"x");
  std::int32_t readError = 0;
  try {
    value = object.GetProperty(row.property);
  } catch (const host::RuntimeError& error) {
    readError = error.Number();
  }
  expect("read", ExpectedReadError(row), readError);

  std::int32_t writeError = 0;
  try {
    object.SetProperty(row.property, value);
  } catch (const host::RuntimeError& error) {
    writeError = error.Number();
  }
  expect("write", ExpectedWriteError(row), writeError);
  return mismatch;
}

}  // namespace control_properties
