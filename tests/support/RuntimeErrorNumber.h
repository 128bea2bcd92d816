// The run-time error number that an action raises, for checks of failing calls.
#pragma once

#include <cstdint>
#include <functional>

#include "host/RuntimeError.h"

// 0 when the action raises none.
inline std::int32_t RuntimeErrorNumberOf(const std::function<void()>& action) {
  try {
    action();
  } catch (const host::RuntimeError& error) {
    return error.Number();
  }
  return 0;
}
