// A console program that waits for one command line through modRunholdSimple and reports
// on its standard streams. It has no window, and nobody may be at the desktop to answer
// a box, so it hands the host a box receiver: the unit's failure text, which a window
// program would see in a message box, arrives here and goes to standard error.
//
//   console_wait.exe <command line>              waits for it; prints its exit code
//   console_wait.exe --enhanced <command line>   tries modRunholdEnhanced instead, which
//                                                 needs a window or control to show its
//                                                 status texts and so refuses (error 3)
//   console_wait.exe [--in <folder>] [--hidden] [--tree] --args <program> [<argument>...]
//                                                 the program with exactly those
//                                                 arguments (the line made by
//                                                 host::CommandLineFromArguments),
//                                                 started in <folder>, with its window
//                                                 (or console) hidden, and waited for
//                                                 with every process it starts
//
// Exit code: 0 when the program was seen to end (its own code is printed, not passed
// on), 1 when the unit did not see it end, 2 without a command line.
//
// As for any command line given to the units: name the program by its full path, in
// quotes when it holds a space, so that neither the current directory nor a space picks
// another file: console_wait.exe "C:\My Tools\tool.exe" --quiet
#include <windows.h>

#include <cstdint>
#include <string>
#include <utility>
#include <vector>

#include "ConsoleText.h"
#include "host/CommandLine.h"
#include "host/Host.h"
#include "host/win32/Win32Host.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"

namespace {

constexpr int kEnded = 0;
constexpr int kNotSeenToEnd = 1;
constexpr int kUsage = 2;

host::Text Decimal(std::uint32_t number) {
  const std::string digits = std::to_string(number);
  return host::Text(digits.begin(), digits.end());
}

int RunSimple(const host::Text& commandLine) {
  // False: the unit has told why through the box receiver (or the wait was cancelled).
  if (modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine) == host::kFalse) {
    return kNotSeenToEnd;
  }
  const host::Variant exitCode = modRunholdSimple::F_7_AB_1_RunholdSimpleExitCode();
  WriteLine(STD_OUTPUT_HANDLE,
            exitCode.IsEmpty()
                ? host::Text(u"The program ended; the system could not tell its exit code.")
                : u"The program ended with exit code " +
                      Decimal(static_cast<std::uint32_t>(exitCode.ToLong())) + u".");
  return kEnded;
}

// What a console program gets from the enhanced unit: with no window and no control to
// show the status texts in, it is refused before anything starts.
int RunEnhanced(const host::Text& commandLine) {
  std::int32_t errorNumber = modRunholdEnhanced::error::kNone;
  host::Text errorText;
  const host::Variant texts = host::Variant::FromArray(
      host::VariantArray::OfElements(0, {host::Variant::FromString(u"Waiting.")}, u"String"));
  const host::Boolean ended = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      commandLine, host::ObjectRef{}, /*no window*/ 0, /*cycle seconds*/ 1, texts,
      /*wait step ms*/ 500, errorNumber, errorText, u"");
  if (ended != host::kFalse) return kEnded;
  WriteLine(STD_ERROR_HANDLE, u"RunholdEnhanced error " + Decimal(errorNumber) + u": " + errorText);
  return kNotSeenToEnd;
}

// The launch settings and the command line of the --args form; false when the
// arguments are not of that form.
bool ParseArgumentsForm(host::win32::LaunchSettings& settings, host::Text& commandLine) {
  const std::vector<host::Text> arguments = Arguments();
  std::size_t at = 0;
  for (; at < arguments.size(); ++at) {
    if (arguments[at] == u"--in" && at + 1 < arguments.size()) {
      settings.workingDirectory = arguments[++at];
    } else if (arguments[at] == u"--hidden") {
      settings.startWindow = host::win32::StartWindow::kHide;
    } else if (arguments[at] == u"--tree") {
      settings.waitForProcessTree = true;
    } else {
      break;
    }
  }
  if (at + 1 >= arguments.size() || arguments[at] != u"--args") return false;
  const std::vector<host::Text> programArguments(arguments.begin() + at + 2, arguments.end());
  commandLine = host::CommandLineFromArguments(arguments[at + 1], programArguments);
  return true;
}

}  // namespace

int main() {
  host::win32::LaunchSettings settings;
  host::Text commandLine;
  bool argumentsForm = false;
  try {
    argumentsForm = ParseArgumentsForm(settings, commandLine);
  } catch (const host::RuntimeError&) {
    WriteLine(STD_ERROR_HANDLE, u"console_wait: no command line can carry that program path");
    return kUsage;
  }
  const host::Text enhancedFlag = u"--enhanced ";
  bool enhanced = false;
  if (!argumentsForm) {
    commandLine = CommandLineTail();
    enhanced = commandLine.compare(0, enhancedFlag.size(), enhancedFlag) == 0;
    if (enhanced) commandLine.erase(0, enhancedFlag.size());
  }
  if (commandLine.empty()) {
    WriteLine(STD_ERROR_HANDLE,
              u"usage: console_wait [--enhanced] <command line>\r\n"
              u"       console_wait [--in <folder>] [--hidden] [--tree] --args <program> "
              u"[<argument>...]");
    return kUsage;
  }

  // Every box that a unit would show comes here instead: its title and text go to
  // standard error, and the answer is the one that asks for nothing (OK, or No).
  host::win32::Win32HostOptions options;
  options.appTitle = u"console_wait";
  options.boxReceiver = [](const host::Text& title, const host::Text& prompt,
                           std::int32_t buttons) {
    WriteLine(STD_ERROR_HANDLE, title + u": " + prompt);
    return buttons == host::msgbox::kYesNo ? host::msgbox::kNo : host::msgbox::kOk;
  };
  // Launch settings for the launches that follow; the defaults are how a launch started
  // before them (this program's folder, a normal window that takes the focus, the
  // program alone).
  options.launch = std::move(settings);
  host::win32::Win32Host win32Host(std::move(options));
  host::SetCurrent(&win32Host);
  const int exitCode = enhanced ? RunEnhanced(commandLine) : RunSimple(commandLine);
  host::SetCurrent(nullptr);
  return exitCode;
}
