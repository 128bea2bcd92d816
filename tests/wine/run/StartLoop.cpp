/*
 * Keeps the calling thread's messages flowing until a condition holds or time runs out, and gives
 * tests a child they can recognise and signal through two named events.
 */
#include "tests/wine/run/StartLoop.h"

#include "tests/wine/run/RunChild.h"

namespace wine_test {

bool LoopUntil(const std::function<bool()>& done, DWORD milliseconds) {
  const ULONGLONG deadline = ::GetTickCount64() + milliseconds;
  for (;;) {
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      ::TranslateMessage(&message);
      ::DispatchMessageW(&message);
    }
    // Asked after the queue is drained, so it sees what callbacks just did; even with 0
    // milliseconds it is asked once.
    if (done()) return true;
    const ULONGLONG now = ::GetTickCount64();
    if (now >= deadline) return false;
    ::MsgWaitForMultipleObjectsEx(0, nullptr, static_cast<DWORD>(deadline - now), QS_ALLINPUT,
                                  MWMO_INPUTAVAILABLE);
  }
}

// The events exist before the child starts, and being manual-reset they stay set, so no signal is
// missed.
TaggedChild::TaggedChild(const std::wstring& name)
    : tag_(L"start_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name),
      alive_(::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_alive_" + tag_).c_str())),
      quit_(::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_quit_" + tag_).c_str())) {}

runheld::RunOptions TaggedChild::Options() const { return ChildWith({L"60000", tag_}); }

bool TaggedChild::WaitAlive() const {
  return ::WaitForSingleObject(alive_.get(), 10000) == WAIT_OBJECT_0;
}

}  // namespace wine_test
