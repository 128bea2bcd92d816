// The ways each kind of host call can go wrong, as the seam allows them: one table for
// the fault suite, which walks it call site by call site, and for the fuzzer, which
// draws from it.
#pragma once

#include <cstdint>
#include <vector>

#include "host/fake/FakeHost.h"

namespace seam_faults {

using host::fake::Call;
using host::fake::Fault;

Fault Failure(std::int32_t lastError);
Fault Odd(std::uint32_t result, std::int32_t lastError = 0);
Fault Raises(std::int32_t number, std::int32_t lastError = 0);
inline constexpr Fault kOutOfMemory{Fault::Way::kOutOfMemory, 0, 0, 0};

// Raising ways only where the seam raises: LaunchProgram, FormatMessageA, property reads
// and writes, and an event handler's error let out of PumpEvents.
std::vector<Fault> WaysOf(Call call);

}  // namespace seam_faults
