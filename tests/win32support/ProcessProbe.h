// What this process holds, counted in ways that also work under Wine, where
// GetProcessHandleCount, PrivateUsage and GetGuiResources all report 0. For the leak
// checks of the tests under Wine and the footprint figures of the bench.
#pragma once

#include <cstdint>
#include <optional>

namespace probe {

// Handles of this process in the system's handle table; none when the system does not
// tell.
std::optional<std::uint32_t> OwnHandleCount();

// Committed private memory of this process, summed over its address space.
std::uint64_t CommittedPrivateBytes();

// Windows of this process: top-level ones and all their descendants.
std::uint32_t OwnWindowCount();

// Threads of this process, in the system's list of threads.
std::uint32_t OwnThreadCount();

}  // namespace probe
