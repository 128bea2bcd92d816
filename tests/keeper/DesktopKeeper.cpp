// runheld_desktop_keeper.exe <ready file>
//
// Holds a Wine prefix's desktop open for a whole test run. Wine's desktop process
// (explorer.exe /desktop) ends about a second after the last program using the desktop
// has gone, and the next program that makes a window starts a new one. That new one is
// the test's child and inherits the test's standard streams, so ctest, which waits for
// every copy of a test's pipes to close, waits for the desktop to end as well: a second
// at best, tens of seconds when the desktop is slow to close. With this process on the
// desktop from before the first test to after the last, no test starts the desktop.
//
// It makes one message-only window (which a session end does not reach), writes the
// ready file once the desktop serves it, and runs until its prefix's server ends it.
// A run that is never cleaned up still ends: after a few hours it quits by itself.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include "host/win32/UniqueHandle.h"

namespace {

constexpr UINT kLongestLifeMs = 4 * 60 * 60 * 1000;

void CALLBACK QuitAfterLongestLife(HWND, UINT, UINT_PTR, DWORD) { ::PostQuitMessage(0); }

bool WriteReadyFile(const wchar_t* path) {
  host::win32::UniqueFileHandle file(::CreateFileW(path, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS,
                                                   FILE_ATTRIBUTE_NORMAL, nullptr));
  return static_cast<bool>(file);
}

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, PWSTR commandLine, int) {
  int argc = 0;
  LPWSTR* argv = ::CommandLineToArgvW(commandLine, &argc);
  if (argv == nullptr) return 2;
  const bool usage = argc != 1 || commandLine[0] == L'\0';
  HWND window = usage ? nullptr
                      : ::CreateWindowExW(0, L"STATIC", L"desktop keeper", 0, 0, 0, 0, 0,
                                          HWND_MESSAGE, nullptr, nullptr, nullptr);
  const UINT_PTR timer = window ? ::SetTimer(nullptr, 0, kLongestLifeMs, QuitAfterLongestLife) : 0;
  const bool ready = window && timer && WriteReadyFile(argv[0]);
  ::LocalFree(argv);
  int status = usage ? 2 : 1;
  if (ready) {
    MSG message;
    while (::GetMessageW(&message, nullptr, 0, 0) > 0) ::DispatchMessageW(&message);
    status = 0;
  }
  if (timer) ::KillTimer(nullptr, timer);
  if (window) ::DestroyWindow(window);
  return status;
}
