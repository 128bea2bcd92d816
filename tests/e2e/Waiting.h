// Waiting for what a user waits for: a window to appear, a text to change. Every wait
// has a generous limit, so a slow machine only waits longer; nothing is timed.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

namespace e2e {

inline constexpr DWORD kPatienceMs = 30000;

// True once `condition` holds, false when `timeoutMs` passed first.
bool PollUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs);

// Fails the scenario with "timed out waiting for <what>" when `condition` never holds.
void WaitFor(const std::wstring& what, const std::function<bool()>& condition,
             DWORD timeoutMs = kPatienceMs);

}  // namespace e2e
