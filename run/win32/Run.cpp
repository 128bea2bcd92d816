/*
 * Runs the options on a Win32System that lives for one call.
 */
#include "run/Run.h"

#include "run/win32/Win32System.h"

namespace runheld {

RunResult Run(const RunOptions& options) {
  win32::Win32System system;
  return detail::RunOn(system, options);
}

}  // namespace runheld
