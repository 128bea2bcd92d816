// Every public settings struct, set by naming one member at a time, as a program that
// sets only what it needs writes it. GCC (-Wextra) warns of every member left out that
// has no initializer of its own, whatever its type; clang does not. The consumers stage
// checks that every struct of the installed headers is here or said not to be one.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "host/win32/Win32Host.h"
#include "run/RunOptions.h"

namespace {

using host::win32::LaunchSettings;
using host::win32::StartWindow;
using host::win32::Win32HostOptions;

const LaunchSettings kLaunchSettings[] = {
    {.workingDirectory = u"C:\\work"},
    {.startWindow = StartWindow::kHide},
    {.waitForProcessTree = true},
};

const Win32HostOptions kWin32HostOptions[] = {
    {.appTitle = u"My tool"},
    {.boxOwner = []() -> HWND__* { return nullptr; }},
    {.messageFilter = [](tagMSG&) { return false; }},
    {.boxReceiver = [](const host::Text&, const host::Text&, std::int32_t) { return 1; }},
    {.wakeOnMessages = true},
    {.launch = {.startWindow = StartWindow::kMinimizedNoFocus}},
};

const runheld::RunOptions kRunOptions[] = {
    {.program = L"tool.exe"},
    {.arguments = {L"--all"}},
    {.environment = runheld::Environment{.inherit = false}},
    {.environment = {.changes = {{L"A", L"1"}}}},
    {.output = {.kind = runheld::Stream::Kind::kNull}},
    {.waitFor = runheld::WaitFor::kTree},
    {.onTimeout = runheld::OnTimeout::kEndTree},
};

}  // namespace

std::size_t SettingsCount() {
  return std::size(kLaunchSettings) + std::size(kWin32HostOptions) + std::size(kRunOptions);
}
