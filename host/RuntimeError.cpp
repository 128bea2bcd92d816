/*
 * Builds the error object together with its finished UTF-8 message, and pairs known numbers with
 * their standard texts. StandardRuntimeError picks the text and passes it to the constructor,
 * which lets WhatText join number and text once; what() then only hands out the stored string.
 */
#include "host/RuntimeError.h"

#include <string>
#include <utility>

namespace host {

namespace {

// An uncaught error ends the program with only what() to show, so it carries both the
// number and the text.
std::string WhatText(std::int32_t number, const Text& description) {
  if (number == 0 && description.empty()) return std::string();  // what() has a literal
  std::string text = "Run-time error " + std::to_string(number);
  if (!description.empty()) text += ": " + Utf8FromText(description);
  return text;
}

}  // namespace

// what_ is built from the members because the description parameter has already been moved from.
// Members are initialized in declaration order, so number_ and description_ must stay declared
// ahead of what_.
RuntimeError::RuntimeError(std::int32_t number, Text description)
    : number_(number),
      description_(std::move(description)),
      what_(WhatText(number_, description_)) {}

const char* RuntimeError::what() const noexcept {
  // what_ is empty after default construction, after Clear(), and for number 0 without a
  // description. The literal covers these without allocating, which noexcept requires.
  return what_.empty() ? "Run-time error 0" : what_.c_str();
}

RuntimeError StandardRuntimeError(std::int32_t number) {
  switch (number) {
    case run_error::kInvalidProcedureCall:
      return RuntimeError(number, u"Invalid procedure call or argument");
    case run_error::kOverflow:
      return RuntimeError(number, u"Overflow");
    case run_error::kOutOfMemory:
      return RuntimeError(number, u"Out of memory");
    case run_error::kSubscriptOutOfRange:
      return RuntimeError(number, u"Subscript out of range");
    case run_error::kTypeMismatch:
      return RuntimeError(number, u"Type mismatch");
    case run_error::kInternalError:
      return RuntimeError(number, u"Internal error");
    case run_error::kFileNotFound:
      return RuntimeError(number, u"File not found");
    case run_error::kPermissionDenied:
      return RuntimeError(number, u"Permission denied");
    case run_error::kObjectNotSet:
      return RuntimeError(number, u"Object variable or With block variable not set");
    case run_error::kObjectUnloaded:
      return RuntimeError(number, u"Object was unloaded");
    case run_error::kReadOnlyProperty:
      return RuntimeError(number, u"Property is read-only");
    case run_error::kNoSuchProperty:
      return RuntimeError(number, u"Object doesn't support this property or method");
    default:
      // The run time's own wording for a number it has no text for.
      return RuntimeError(number, u"Application-defined or object-defined error");
  }
}

}  // namespace host
