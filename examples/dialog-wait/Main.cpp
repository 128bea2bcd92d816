// A dialog program that takes the units from the installed Runheld package. Its window
// is a dialog template (DialogWait.rc) run modally by DialogBoxParamW, as many small
// Windows tools are, and it runs one command line through each unit while its counter
// goes on ticking. What it tells the Win32 host:
// - the message filter is IsDialogMessageW for the dialog: while a unit waits, its pump
//   runs instead of the dialog manager's loop, and Tab, Enter and Escape still work;
// - the box owner is the dialog, also once the started program has taken the focus, and
//   the boxes carry the program's title.
//
//   dialog_wait.exe [command line]
//
// With no command line it runs Notepad (close it twice) and shows a summary box. With
// one, it also checks itself during the enhanced unit's wait (DuringTheWait.h): give a
// program that runs two seconds or more and opens no window of its own. Exit code 0 when
// both units saw the program end, the dialog ticked during both waits and every check
// held. Name the program by its full path, in quotes when it holds a space.
#include <windows.h>

#include <utility>

#include "WaitDialog.h"
#include "host/Host.h"
#include "host/win32/Win32Host.h"

namespace {

// The dialog's caption, and the title of every box that passes none.
constexpr wchar_t kAppTitle[] = L"Dialog wait";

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

}  // namespace

int WINAPI WinMain(HINSTANCE instance, HINSTANCE, LPSTR, int) {
  HWND dialog = nullptr;
  WaitDialogArgs args;
  args.commandLine = CommandLineTail();
  args.checkDuringTheWait = !args.commandLine.empty();
  if (args.commandLine.empty()) args.commandLine = L"Notepad.exe";
  args.appTitle = kAppTitle;
  args.dialog = &dialog;

  // Once, before the first call; it must outlive every call.
  host::win32::Win32HostOptions options;
  options.appTitle = reinterpret_cast<const char16_t*>(kAppTitle);  // UTF-16 both
  options.boxOwner = [&dialog] { return dialog; };
  options.messageFilter = [&dialog](MSG& message) {
    return dialog != nullptr && ::IsDialogMessageW(dialog, &message) != FALSE;
  };
  host::win32::Win32Host win32Host(std::move(options));
  host::SetCurrent(&win32Host);
  const INT_PTR exitCode = RunWaitDialog(instance, args);
  host::SetCurrent(nullptr);
  return exitCode < 0 ? 3 : static_cast<int>(exitCode);
}
