// Every public settings struct, set by naming one member at a time, as a program that
// sets only what it needs writes it. GCC (-Wextra) warns of every member left out that
// has no initializer of its own, whatever its type; clang does not. The consumers stage
// checks that every struct of the installed headers is here or said not to be one.
#include <cstddef>
#include <cstdint>
#include <iterator>

#include "host/win32/Win32Host.h"
#include "run/Run.h"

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

const runheld::Environment kEnvironments[] = {
    {.inherit = false},
    {.changes = {{L"NAME", L"value"}}},
};

const runheld::Stream kStreams[] = {
    {.kind = runheld::Stream::Kind::kNull},
    {.file = L"C:\\out.txt"},
    {.handle = nullptr},
    {.input = "bytes"},
};

const runheld::Cancellation kCancellation;
const runheld::RunOptions kRunOptions[] = {
    {.program = L"tool.exe"},
    {.arguments = {L"a b"}},
    {.commandLine = L"tool.exe /x"},
    {.workingDirectory = L"C:\\work"},
    {.window = runheld::StartWindow::kHidden},
    {.environment = {.inherit = false}},
    {.input = runheld::Stream::FromMemory("in")},
    {.output = runheld::Stream::Capture()},
    {.error = runheld::Stream::Null()},
    {.waitFor = runheld::WaitFor::kTree},
    {.timeout = std::chrono::seconds(5)},
    {.onTimeout = runheld::OnTimeout::kEndTree},
    {.waiting = runheld::Waiting::kBlock},
    {.cancellation = &kCancellation},
    {.messageFilter = [](tagMSG&) { return false; }},
};

// A result as a test's expectation writes it.
const runheld::RunResult kRunResults[] = {
    {.outcome = runheld::Outcome::kExited},
    {.exitCode = 3},
    {.processId = 1},
    {.problem = runheld::Problem::kNone},
    {.systemError = 2},
    {.systemErrorText = L"File not found."},
    {.message = L"the program"},
    {.output = "out"},
    {.error = "err"},
};

}  // namespace

std::size_t SettingsCount() {
  return std::size(kLaunchSettings) + std::size(kWin32HostOptions) + std::size(kEnvironments) +
         std::size(kStreams) + std::size(kRunOptions) + std::size(kRunResults);
}
