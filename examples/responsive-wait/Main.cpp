// A program that takes the units from the installed Runheld package: it installs the
// Win32 host with its own title and message filter, opens a window whose counter ticks
// ten times a second, and runs one command line through each unit while the counter
// goes on ticking.
//
//   responsive_wait.exe [command line]
//
// With no command line it runs Notepad (close it twice) and shows a summary box. With
// one, it also checks itself during the enhanced unit's wait (WaitChecks.h): give a
// program that opens no window of its own, so that the example's window keeps the
// focus. Exit code 0 when both units returned True, the window ticked during both waits
// and every check held.
#include <windows.h>

#include <optional>
#include <string>
#include <utility>

#include "ExampleWindow.h"
#include "RunBothUnits.h"
#include "WaitChecks.h"
#include "host/Host.h"
#include "host/win32/Win32Host.h"

namespace {

constexpr int kNoWindow = 3;
// The title of every box that passes none: the units' boxes and the example's own.
constexpr wchar_t kAppTitle[] = L"Responsive wait";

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

// The same keyboard navigation as inside the units' waits.
int RunMessageLoop(ExampleWindow& window) {
  MSG message;
  BOOL got;
  while ((got = ::GetMessageW(&message, nullptr, 0, 0)) > 0) {
    if (window.TakeKeyboardNavigation(message)) continue;
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  return got == 0 ? static_cast<int>(message.wParam) : kNoWindow;
}

void ShowAbout() {
  // No title: the box says the program's own, and the window that is active (ours)
  // owns it, so the window takes no input until it is answered, even during a wait.
  host::Current().ShowMessageBox(
      u"Runs a program through each Runheld unit while this window stays responsive.",
      host::msgbox::kOkOnly, std::nullopt);
}

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  std::wstring commandLine = CommandLineTail();
  const bool byHand = commandLine.empty();
  if (byHand) commandLine = L"Notepad.exe";

  // The units reach Windows through the current host; it must outlive every call. It
  // knows nothing of the window but what it is told here: the title of the boxes, and
  // the filter that the units' event pump asks first, so Tab keeps moving between the
  // buttons while a unit waits, and that waits wake on messages. Box owner: the default,
  // the active window.
  ExampleWindow* shown = nullptr;
  host::win32::Win32HostOptions options;
  options.appTitle = reinterpret_cast<const char16_t*>(kAppTitle);  // UTF-16 both
  options.messageFilter = [&shown](MSG& message) {
    return shown != nullptr && shown->TakeKeyboardNavigation(message);
  };
  // Each of the units' waits ends as soon as a message waits, so a click, a key or a
  // tick is handled at once, not at the end of the unit's wait step. Off by default.
  options.wakeOnMessages = true;
  host::win32::Win32Host win32Host(std::move(options));
  host::SetCurrent(&win32Host);
  int exitCode = kNoWindow;
  {
    std::optional<WaitChecks> checks;
    ExampleWindow::Callbacks callbacks;
    callbacks.onRun = [&](ExampleWindow& self) {
      return RunBothUnits(self, commandLine, byHand, checks ? &*checks : nullptr);
    };
    callbacks.onCloseWhileRunning = CancelTheRunningUnit;
    callbacks.onCancelWait = CancelTheRunningUnit;
    callbacks.onAbout = ShowAbout;
    callbacks.onTick = [&] {
      if (checks) checks->OnTick();
    };
    ExampleWindow window(instance, std::move(callbacks));
    if (window.IsCreated()) {
      shown = &window;
      if (!byHand) checks.emplace(window, kAppTitle);
      window.PostRun();
      exitCode = RunMessageLoop(window);
      shown = nullptr;
    }
  }
  host::SetCurrent(nullptr);
  return exitCode;
}
