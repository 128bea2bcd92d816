// A console program that waits for one command line through modRunholdSimple and reports
// on its standard streams. It has no window, and nobody may be at the desktop to answer
// a box, so it hands the host a box receiver: the unit's failure text, which a window
// program would see in a message box, arrives here and goes to standard error.
//
//   console_wait.exe <command line>              waits for it; prints its exit code
//   console_wait.exe --enhanced <command line>   tries modRunholdEnhanced instead, which
//                                                 needs a window or control to show its
//                                                 status texts and so refuses (error 3)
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

#include "ConsoleText.h"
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

}  // namespace

int main() {
  host::Text commandLine = CommandLineTail();
  const host::Text enhancedFlag = u"--enhanced ";
  const bool enhanced = commandLine.compare(0, enhancedFlag.size(), enhancedFlag) == 0;
  if (enhanced) commandLine.erase(0, enhancedFlag.size());
  if (commandLine.empty()) {
    WriteLine(STD_ERROR_HANDLE, u"usage: console_wait [--enhanced] <command line>");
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
  host::win32::Win32Host win32Host(std::move(options));
  host::SetCurrent(&win32Host);
  const int exitCode = enhanced ? RunEnhanced(commandLine) : RunSimple(commandLine);
  host::SetCurrent(nullptr);
  return exitCode;
}
