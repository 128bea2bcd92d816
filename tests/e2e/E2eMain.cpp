// runheld_e2e: plays the user of Runheld.exe, under Wine on a virtual display.
//
//   runheld_e2e <Runheld.exe> <scenario> [<screenshot folder>]
//   runheld_e2e <Runheld.exe> <group>. [<screenshot folder>]   every scenario named <group>.*
//   runheld_e2e --list
//
// Exit codes: 0 the scenario passed, 1 it failed, 2 bad arguments.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <cstdio>
#include <string>
#include <vector>

#include "Processes.h"
#include "Report.h"
#include "Scenarios.h"
#include "Session.h"

namespace {

constexpr int kPassed = 0;
constexpr int kFailed = 1;
constexpr int kBadArguments = 2;

int Play(const e2e::Scenario& scenario, const std::wstring& program,
         const std::wstring& screenshots) {
  std::printf("scenario %s: %s\n", e2e::Utf8(scenario.name).c_str(),
              e2e::Utf8(scenario.story).c_str());
  std::fflush(stdout);
  try {
    e2e::Session session(program, scenario.name, screenshots);
    for (const e2e::Step& step : scenario.steps) step(session);
  } catch (const e2e::ScenarioFailure& failure) {
    // The session has ended what was left by now.
    std::printf("FAILED: %s\n", failure.what());
    return kFailed;
  }
  std::printf("passed\n");
  return kPassed;
}

}  // namespace

int wmain(int argc, wchar_t** argv) {
  // Sizes are read in real pixels, as the program (DPI-aware) lays them out.
  ::SetProcessDPIAware();
  if (argc == 2 && std::wstring(argv[1]) == L"--list") {
    for (const e2e::Scenario& scenario : e2e::AllScenarios()) {
      std::printf("%s\n", e2e::Utf8(scenario.name).c_str());
    }
    return kPassed;
  }
  if (argc != 3 && argc != 4) {
    std::printf("usage: runheld_e2e <Runheld.exe> <scenario> [<screenshot folder>]\n");
    return kBadArguments;
  }
  const std::vector<const e2e::Scenario*> scenarios = e2e::FindScenarios(argv[2]);
  if (scenarios.empty()) {
    std::printf("no scenario %s (see --list)\n", e2e::Utf8(argv[2]).c_str());
    return kBadArguments;
  }
  const std::wstring screenshots = argc == 4 ? e2e::WindowsPathOf(argv[3]) : L"";
  if (!screenshots.empty()) ::CreateDirectoryW(screenshots.c_str(), nullptr);
  std::vector<std::wstring> failed;
  for (const e2e::Scenario* scenario : scenarios) {
    if (Play(*scenario, e2e::WindowsPathOf(argv[1]), screenshots) != kPassed) {
      failed.push_back(scenario->name);
    }
  }
  if (scenarios.size() > 1) {
    std::printf("%zu of %zu scenarios passed\n", scenarios.size() - failed.size(),
                scenarios.size());
    for (const std::wstring& name : failed) std::printf("FAILED: %s\n", e2e::Utf8(name).c_str());
  }
  return failed.empty() ? kPassed : kFailed;
}
