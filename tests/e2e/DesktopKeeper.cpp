/*
 * Runs, starts or stops a background process whose one message-only window keeps the desktop up.
 * The commands run in separate processes and meet only through two named events: the serving
 * process sets "ready" once its window exists, and "stop" asks it to end. Starting launches this
 * same executable with the serve command and waits for "ready"; stopping clears "ready" and then
 * sets "stop".
 */
#include "DesktopKeeper.h"

#include <windows.h>

#include <cstdio>
#include <string>

#include "Processes.h"
#include "Report.h"
#include "host/win32/UniqueHandle.h"

namespace e2e {
namespace {

constexpr wchar_t kReadyEvent[] = L"runheld_e2e_desktop_keeper_ready";
constexpr wchar_t kStopEvent[] = L"runheld_e2e_desktop_keeper_stop";
constexpr DWORD kLongestLifeMs = 20 * 60 * 1000;
constexpr DWORD kStartTimeoutMs = 30000;

// Manual-reset, so a wait does not consume the signal. If the name already exists, that event is
// opened in its current state, which is why Serve resets "stop" first.
host::win32::UniqueHandle NamedEvent(const wchar_t* name) {
  return host::win32::UniqueHandle(::CreateEventW(nullptr, TRUE, FALSE, name));
}

int Serve() {
  host::win32::UniqueHandle stop = NamedEvent(kStopEvent);
  host::win32::UniqueHandle ready = NamedEvent(kReadyEvent);
  if (!stop || !ready) return 1;
  ::ResetEvent(stop.get());
  HWND window = ::CreateWindowExW(0, L"STATIC", L"runheld e2e desktop keeper", 0, 0, 0, 0, 0,
                                  HWND_MESSAGE, nullptr, nullptr, nullptr);
  if (window == nullptr) return 1;
  ::SetEvent(ready.get());
  const ULONGLONG end = ::GetTickCount64() + kLongestLifeMs;
  for (;;) {
    const ULONGLONG now = ::GetTickCount64();
    if (now >= end) break;
    HANDLE stopHandle = stop.get();
    DWORD woke = ::MsgWaitForMultipleObjects(1, &stopHandle, FALSE, static_cast<DWORD>(end - now),
                                             QS_ALLINPUT);
    // Only arriving messages keep the loop going; the stop event, the timeout or a failed wait
    // ends it.
    if (woke != WAIT_OBJECT_0 + 1) break;
    MSG message;
    while (::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) ::DispatchMessageW(&message);
  }
  ::DestroyWindow(window);
  return 0;
}

int Start(const wchar_t* selfPath) {
  host::win32::UniqueHandle ready = NamedEvent(kReadyEvent);
  if (!ready) return 1;
  // A zero timeout only tests the event.
  if (::WaitForSingleObject(ready.get(), 0) == WAIT_OBJECT_0) {
    std::printf("desktop keeper already running\n");
    return 0;
  }
  OwnedProcess keeper = OwnedProcess::Start(selfPath, L"--desktop-keeper serve");
  const bool serving = ::WaitForSingleObject(ready.get(), kStartTimeoutMs) == WAIT_OBJECT_0;
  std::printf(serving ? "desktop keeper started\n" : "desktop keeper did not start\n");
  if (!serving) return 1;
  // Without this the keeper would stay owned by `keeper`, which goes out of scope here.
  keeper.Detach();
  return 0;
}

int Stop() {
  host::win32::UniqueHandle stop(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kStopEvent));
  host::win32::UniqueHandle ready(::OpenEventW(EVENT_MODIFY_STATE, FALSE, kReadyEvent));
  // Cleared before the stop, so that a start right afterwards does not take the ending keeper for
  // a running one.
  if (ready) ::ResetEvent(ready.get());
  if (stop) ::SetEvent(stop.get());
  std::printf(stop ? "desktop keeper told to stop\n" : "no desktop keeper running\n");
  return 0;
}

}  // namespace

int RunDesktopKeeper(const wchar_t* command, const wchar_t* selfPath) {
  const std::wstring what = command;
  try {
    if (what == L"serve") return Serve();
    if (what == L"start") return Start(selfPath);
    if (what == L"stop") return Stop();
  } catch (const ScenarioFailure& failure) {
    std::printf("desktop keeper: %s\n", failure.what());
    return 1;
  }
  std::printf("desktop keeper: unknown command\n");
  return 2;
}

}  // namespace e2e
