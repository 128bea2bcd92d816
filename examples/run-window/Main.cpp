// run_window <child>: a window whose counter ticks while runheld::Run runs the child
// (the tests' child program) four ways. Exit code 0 when each came out as documented;
// else 1, with what did not on standard error (where there is one).
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <string>

#include "CounterWindow.h"
#include "Runs.h"
#include "StandardError.h"

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2) return 2;
  const std::wstring child = arguments[1];
  ::LocalFree(arguments);
  const CounterWindow window;
  const std::wstring failure = RunAndCheck(child, window);
  if (failure.empty()) return 0;
  SayOnStandardError(L"run_window: " + failure);
  return 1;
}
