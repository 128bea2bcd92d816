// start_window <child>: a window whose counter ticks while runheld::Start runs the child
// (the tests' child program) twice, a tool that ends by itself and a tree that outlives
// its timeout; each result is shown when its callback comes through the window's own
// message loop. Exit code 0 when each came as documented; else 1, with what did not on
// standard error (where there is one).
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <chrono>
#include <string>

#include "CounterWindow.h"
#include "StandardError.h"
#include "run/Start.h"

namespace {

using namespace std::chrono_literals;

// What the program is doing, and what went wrong.
struct Session {
  explicit Session(const CounterWindow& shownIn) : window(shownIn) {}

  const CounterWindow& window;
  DWORD thread = ::GetCurrentThreadId();
  int ended = 0;
  std::wstring failure;

  void Ended(const wchar_t* what, bool asDocumented, const std::wstring& shown) {
    if (::GetCurrentThreadId() != thread) asDocumented = false;
    if (!asDocumented && failure.empty()) failure = what;
    window.Say(shown.c_str());
    if (++ended == 2) ::PostQuitMessage(0);
  }
};

}  // namespace

int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int) {
  int count = 0;
  wchar_t** arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr || count < 2) return 2;
  const std::wstring child = arguments[1];
  ::LocalFree(arguments);
  const CounterWindow window;
  Session session(window);

  window.Say(L"A tool that runs 1.5 s and ends with 3 ...");
  const int ticksAtStart = window.Ticks();
  runheld::RunningProgram tool =
      runheld::Start({.program = child, .arguments = {L"exit", L"3", L"1500"}},
                     [&](const runheld::RunResult& result) {
                       // Four ticks a second: the window answered while the tool ran.
                       const bool answered = window.Ticks() - ticksAtStart >= 4;
                       session.Ended(L"tool: not its exit, or the window did not answer meanwhile",
                                     result.Exited() && result.exitCode == 3u && answered,
                                     L"The tool ended with " +
                                         std::to_wstring(result.exitCode.value_or(0)) + L".");
                     });
  runheld::RunningProgram tree = runheld::Start(
      {.program = child,
       .arguments = {L"tree", L"2", L"60000"},
       .output = runheld::Stream::Capture(),
       .timeout = 1s,
       .onTimeout = runheld::OnTimeout::kEndTree},
      [&](const runheld::RunResult& result) {
        session.Ended(L"tree: not ended at its timeout",
                      result.outcome == runheld::Outcome::kTimedOut && result.exitCode == 1u,
                      L"The tree was ended at its timeout.");
      });
  if (!tool.Started() || !tree.Started()) {
    SayOnStandardError(L"start_window: " + tool.Result().message + tree.Result().message);
    return 1;
  }
  const runheld::RunningProgram missing = runheld::Start({.program = L"Z:\\no\\such\\program.exe"});
  if (missing.Started() || missing.Result().problem != runheld::Problem::kProgram) {
    SayOnStandardError(L"start_window: a missing program was not refused");
    return 1;
  }

  // The window's own loop, as any window's program runs it; nothing more is needed.
  const UINT_PTR giveUp = ::SetTimer(nullptr, 0, 20000, nullptr);
  MSG message;
  while (::GetMessageW(&message, nullptr, 0, 0) > 0) {
    if (message.message == WM_TIMER && message.hwnd == nullptr && message.wParam == giveUp) {
      session.failure = L"no callback came within 20 s";
      break;
    }
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
  ::KillTimer(nullptr, giveUp);
  if (session.failure.empty()) return 0;
  SayOnStandardError(L"start_window: " + session.failure);
  return 1;
}
