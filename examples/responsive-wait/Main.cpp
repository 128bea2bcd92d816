// A program that takes the units from the installed Runheld package: it installs the
// Win32 host, opens a window whose counter ticks ten times a second, and runs one
// command line through each unit while the counter goes on ticking.
//
//   responsive_wait.exe [command line]
//
// With no command line it runs Notepad (close it twice) and shows a summary box.
// Exit code 0 when both units returned True and the window ticked during both waits.
#include <windows.h>

#include <string>

#include "ExampleWindow.h"
#include "RunBothUnits.h"
#include "host/Host.h"
#include "host/win32/Win32Host.h"

namespace {

constexpr int kNoWindow = 3;

// What follows the program's own name on its command line, quoting kept as typed.
std::wstring CommandLineTail() {
  const wchar_t* rest = ::GetCommandLineW();
  if (*rest == L'"') {
    ++rest;
    while (*rest != L'\0' && *rest != L'"') ++rest;
    if (*rest == L'"') ++rest;
  } else {
    while (*rest != L'\0' && *rest != L' ' && *rest != L'\t') ++rest;
  }
  while (*rest == L' ' || *rest == L'\t') ++rest;
  return rest;
}

int RunMessageLoop() {
  MSG message;
  BOOL got;
  while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : kNoWindow;
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::wstring commandLine = CommandLineTail();
  const bool byHand = commandLine.empty();
  if (byHand) commandLine = L"Notepad.exe";

  // The units reach Windows through the current host; it must outlive every call.
  host::win32::Win32Host win32Host;
  host::SetCurrent(&win32Host);
  int exitCode = kNoWindow;
  {
    ExampleWindow window(instance,
                         {.onRun = [&](ExampleWindow& self) {
                            return RunBothUnits(self, commandLine, byHand);
                          },
                          .onCloseWhileRunning = CancelTheRunningUnit});
    if (window.IsCreated()) {
      window.PostRun();
      exitCode = RunMessageLoop();
    }
  }
  host::SetCurrent(nullptr);
  return exitCode;
}
