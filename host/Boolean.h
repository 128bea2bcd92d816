// The run time's 16-bit truth value: True is all bits set (-1), False is 0.
//
// So True is not C++'s true: `result == true` compares -1 with 1 and is false even when
// the result is True. Test a result as a truth value, or against kFalse:
//   if (modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine)) { ... }
//   if (result != host::kFalse) { ... }
#pragma once

#include <cstdint>

namespace host {

using Boolean = std::int16_t;
constexpr Boolean kTrue = -1;
constexpr Boolean kFalse = 0;

constexpr Boolean ToBoolean(bool value) { return value ? kTrue : kFalse; }

}  // namespace host
