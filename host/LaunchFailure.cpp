/*
 * Sorts the system's code for a failed start into three run-time numbers through a single switch;
 * malformed and overlong names count as not found, and a code without a case falls to the default.
 */
#include "host/LaunchFailure.h"

#include "host/Host.h"
#include "host/RuntimeError.h"

namespace host {

std::int32_t LaunchFailureNumber(std::int32_t systemError) {
  switch (systemError) {
    case win::kErrorFileNotFound:
    case win::kErrorPathNotFound:
    case win::kErrorInvalidDrive:
    case win::kErrorBadNetpath:
    case win::kErrorBadNetName:
    case win::kErrorInvalidName:
    case win::kErrorBadPathname:
    case win::kErrorFilenameExcedRange:
      return run_error::kFileNotFound;
    case win::kErrorAccessDenied:
      return run_error::kPermissionDenied;
    default:
      return run_error::kInvalidProcedureCall;
  }
}

}  // namespace host
