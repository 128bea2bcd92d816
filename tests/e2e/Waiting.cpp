#include "Waiting.h"

#include "Report.h"

namespace e2e {
namespace {

// Often enough to see "Initializing", which stays for a whole status cycle.
constexpr DWORD kPollIntervalMs = 40;

}  // namespace

bool PollUntil(const std::function<bool()>& condition, DWORD timeoutMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  for (;;) {
    if (condition()) return true;
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(kPollIntervalMs);
  }
}

void WaitFor(const std::wstring& what, const std::function<bool()>& condition, DWORD timeoutMs) {
  if (!PollUntil(condition, timeoutMs)) Fail(L"timed out waiting for " + what);
}

}  // namespace e2e
