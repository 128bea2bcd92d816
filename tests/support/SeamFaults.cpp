#include "tests/support/SeamFaults.h"

#include "host/Host.h"

namespace seam_faults {

using Way = Fault::Way;
namespace win = host::win;

Fault Failure(std::int32_t lastError) { return Fault{Way::kFailure, 0, lastError, 0}; }
Fault Odd(std::uint32_t result, std::int32_t lastError) {
  return Fault{Way::kOddResult, result, lastError, 0};
}
Fault Raises(std::int32_t number, std::int32_t lastError) {
  return Fault{Way::kRuntimeError, 0, lastError, number};
}

// Memory can run out inside any call that takes something; CloseHandle and KillTimer only
// give back, and one that threw would have given back nothing, so they only fail, as does
// GetExitCodeProcess, which only reads.
std::vector<Fault> WaysOf(Call call) {
  switch (call) {
    case Call::kOpenProcess:
      return {Failure(5), Failure(87), Odd(0xBAD0), kOutOfMemory};
    case Call::kWaitForSingleObject:
      return {Failure(6),
              Odd(win::kWaitAbandoned),
              Odd(win::kWaitTimeout),
              Odd(win::kWaitObject0),
              Odd(0x1),
              Odd(0x103, 5),
              kOutOfMemory};
    case Call::kCloseHandle:
      return {Failure(6)};
    case Call::kGetExitCodeProcess:
      // Denied, as the waiting handle's own access would be, and the code of a program
      // that still runs.
      return {Failure(6), Failure(5), Odd(win::kStillActive)};
    case Call::kFormatMessage:
      // A count beyond the buffer, a count of characters never written, and a system
      // function that cannot be reached.
      return {Failure(317), Odd(200), Odd(5), Raises(453), kOutOfMemory};
    case Call::kIsWindow:
    case Call::kIsWindowVisible:
      return {Failure(1400), Odd(0xFFFFFFFF), Odd(2), kOutOfMemory};
    case Call::kSetWindowText:
      return {Failure(1400), Failure(5), Odd(7), kOutOfMemory};
    case Call::kSetTimer:
      return {Failure(8), kOutOfMemory};
    case Call::kKillTimer:
      return {Failure(87)};
    case Call::kPathFindOnPath:
      return {Failure(2), kOutOfMemory};
    case Call::kLaunchProgram:
      // An id that names no program, and one that narrows to 0.
      return {Raises(53, 2), Raises(70, 5),   Raises(5, 193),
              Failure(0),    Odd(0xFFFFFFF0), kOutOfMemory};
    case Call::kPumpEvents:
      return {Raises(5), kOutOfMemory};
    case Call::kShowMessageBox:
      return {Odd(host::msgbox::kNo), Odd(0), kOutOfMemory};
    case Call::kSetProperty:
      return {Raises(438), Raises(13), kOutOfMemory};
    case Call::kGetProperty:
      return {Raises(438), Raises(91), Odd(0), kOutOfMemory};
    case Call::kIsControl:
      return {Odd(1), Odd(0), kOutOfMemory};
    case Call::kTypeNameOf:
      return {Odd(0), kOutOfMemory};
  }
  return {};
}

}  // namespace seam_faults
