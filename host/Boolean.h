// The run time's 16-bit truth value: True is all bits set.
#pragma once

#include <cstdint>

namespace host {

using Boolean = std::int16_t;
constexpr Boolean kTrue = -1;
constexpr Boolean kFalse = 0;

constexpr Boolean ToBoolean(bool value) { return value ? kTrue : kFalse; }

}  // namespace host
