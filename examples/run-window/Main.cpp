// run_window <child>: a window whose counter ticks while runheld::Run runs the child
// (the tests' child program) four ways. Exit code 0 when each came out as documented;
// else 1, with what did not on standard error (where there is one).
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <string>

#include "CounterWindow.h"
#include "Runs.h"

namespace {

void SayOnStandardError(const std::wstring& text) {
  const int size =
      ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.c_str(), -1, &bytes[0], size, nullptr, nullptr);
  bytes.back() = '\n';
  DWORD written = 0;
  ::WriteFile(::GetStdHandle(STD_ERROR_HANDLE), bytes.data(), static_cast<DWORD>(bytes.size()),
              &written, nullptr);
}

}  // namespace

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
