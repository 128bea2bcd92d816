// The run time's failure report: a Number (0 means no failure) and a Description.
//
// Thrown where nobody traps it: the enhanced unit raises one to its caller for the
// caller's own mistakes (see launchers/modRunholdEnhanced.h), property access by name
// raises one for a name or value an object refuses, a Variant for a conversion it
// cannot make, and LaunchProgram for a program that cannot be started (the units trap
// that one). A caller that traps keeps a record of its own, empty before the attempt (a
// new one, or Clear() on one reused), and reads Number afterwards.
#pragma once

#include <cstdint>
#include <exception>
#include <string>

#include "host/Text.h"

namespace host {

class RuntimeError : public std::exception {
 public:
  RuntimeError() = default;  // Number 0, no description
  RuntimeError(std::int32_t number, Text description);

  std::int32_t Number() const { return number_; }
  const Text& Description() const { return description_; }
  // Back to Number 0 and no description; what() follows.
  void Clear() noexcept {
    number_ = 0;
    description_.clear();
    what_.clear();
  }
  // UTF-8: "Run-time error 5: Invalid procedure call or argument", or "Run-time error
  // 1000" without a description. Made at construction, so it never fails; the pointer
  // stays valid while the object lives, until its next Clear() or assignment.
  const char* what() const noexcept override;

 private:
  std::int32_t number_ = 0;
  Text description_;
  std::string what_;
};

// The run time's own numbers and texts for the errors the host layer raises or reports.
// Both backends and the forms layer take them from here, so that the fake and the real
// host cannot answer with different numbers.
namespace run_error {
constexpr std::int32_t kInvalidProcedureCall = 5;  // "Invalid procedure call or argument"
constexpr std::int32_t kOverflow = 6;              // "Overflow"
constexpr std::int32_t kOutOfMemory = 7;           // "Out of memory"
constexpr std::int32_t kSubscriptOutOfRange = 9;   // "Subscript out of range"
constexpr std::int32_t kTypeMismatch = 13;         // "Type mismatch"
constexpr std::int32_t kInternalError = 51;        // "Internal error"
constexpr std::int32_t kFileNotFound = 53;         // "File not found"
constexpr std::int32_t kPermissionDenied = 70;     // "Permission denied"
constexpr std::int32_t kObjectNotSet = 91;       // "Object variable or With block variable not set"
constexpr std::int32_t kObjectUnloaded = 364;    // "Object was unloaded"
constexpr std::int32_t kReadOnlyProperty = 383;  // "Property is read-only"
constexpr std::int32_t kNoSuchProperty = 438;    // "Object doesn't support this property or method"
}  // namespace run_error

// A RuntimeError with the run time's standard description for one of the numbers above.
RuntimeError StandardRuntimeError(std::int32_t number);

}  // namespace host
