#include "Runs.h"

#include <chrono>
#include <filesystem>

#include "CounterWindow.h"
#include "run/Run.h"

namespace {

using namespace std::chrono_literals;

// Options every run shares: the child, with the window answering while it runs.
runheld::RunOptions Child(const std::wstring& child, std::vector<std::wstring> arguments) {
  runheld::RunOptions options;
  options.program = child;
  options.arguments = std::move(arguments);
  options.workingDirectory = std::filesystem::temp_directory_path();
  options.environment.changes = {{L"RUN_WINDOW", L"\u2603"}};
  options.output = runheld::Stream::Capture();
  options.error = runheld::Stream::Capture();
  options.timeout = 2s;
  options.onTimeout = runheld::OnTimeout::kEndTree;
  return options;
}

}  // namespace

std::wstring RunAndCheck(const std::wstring& child, const CounterWindow& window) {
  window.Say(L"A program that writes its environment ...");
  const runheld::RunResult environment = runheld::Run(Child(child, {L"env", L"RUN_WINDOW"}));
  if (!environment.Succeeded()) return L"env: " + environment.message;
  if (environment.output != "RUN_WINDOW=\xe2\x98\x83\n") return L"env: not its environment";

  window.Say(L"A program that writes on both streams ...");
  const runheld::RunResult streams = runheld::Run(Child(child, {L"write", L"300000", L"200000"}));
  if (!streams.Succeeded()) return L"write: " + streams.message;
  if (streams.output.size() != 300000 || streams.error.size() != 200000) return L"write: sizes";

  window.Say(L"A tree of three processes that outlives its two seconds ...");
  const int ticksBefore = window.Ticks();
  const runheld::RunResult tree = runheld::Run(Child(child, {L"tree", L"2", L"60000"}));
  if (tree.outcome != runheld::Outcome::kTimedOut || tree.exitCode != 1u) {
    return L"tree: not ended at its timeout";
  }
  // Four ticks a second: the window answered during the two seconds.
  if (window.Ticks() - ticksBefore < 4) return L"tree: the window did not answer meanwhile";

  window.Say(L"A program that is not there ...");
  const runheld::RunResult missing = runheld::Run(Child(L"Z:\\no\\such\\program.exe", {}));
  if (missing.outcome != runheld::Outcome::kNotStarted ||
      missing.problem != runheld::Problem::kProgram || missing.systemError != 2) {
    return L"missing: not refused as a missing program";
  }
  return {};
}
