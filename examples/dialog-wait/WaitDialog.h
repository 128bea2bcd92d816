// The program's dialog (IDD_WAIT in DialogWait.rc): a counter that its own 100 ms timer
// advances, a status line that the enhanced unit writes into, and three buttons. Once
// open it runs one command line through each unit, then closes with the exit code.
#pragma once

#include <windows.h>

#include <string>

// A window's text, whole.
std::wstring WindowTextOf(HWND window);

struct WaitDialogArgs {
  std::wstring commandLine;
  bool checkDuringTheWait = false;  // else a summary box at the end
  std::wstring appTitle;
  // Set while the dialog exists, for the host's box owner and message filter.
  HWND* dialog = nullptr;
};

// Shows the dialog modally and gives its exit code: 0 when both units saw the program
// end, the dialog ticked during both waits, and every check held.
INT_PTR RunWaitDialog(HINSTANCE instance, WaitDialogArgs& args);
