#include "launchers/modRunholdSimple.h"

#include <cstdint>
#include <initializer_list>
#include <optional>

#include "host/Host.h"
#include "host/ProcessHandleOwner.h"
#include "host/SystemErrorText.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace modRunholdSimple {

namespace {

using host::Text;

constexpr std::uint32_t kWaitMilliseconds = 500;

ModuleState& MutableModuleState() {
  static ModuleState state;
  return state;
}

// This unit's own copy of the lookup; the enhanced unit keeps another.
Text F_7_AB_1_GetSystemErrorMessageText(std::int32_t errorNumber) {
  return host::SystemErrorText(host::Current(), errorNumber);
}

void ShowOkBox(const Text& prompt) {
  host::Current().ShowMessageBox(prompt, host::msgbox::kOkOnly, std::nullopt);
}

// The call throws no RuntimeError (modRunholdSimple.h), so its pump and boxes drop one.
// The run time keeps an event handler's error inside the pump and a box does not fail,
// but a host that let one through must not leave the handle open and the unit marked as
// running.
void PumpEventsTrapped() {
  try {
    host::Current().PumpEvents();
  } catch (const host::RuntimeError&) {
  }
}

void ShowOkBoxTrapped(const Text& prompt) {
  try {
    ShowOkBox(prompt);
  } catch (const host::RuntimeError&) {
  }
}

// The unit's own copy of the report builders that the enhanced unit's texts use too: the
// units share no code. Lines are joined with CR LF and none trails.
Text JoinLines(std::initializer_list<Text> lines) {
  Text joined;
  for (const Text& line : lines) {
    if (&line != lines.begin()) joined += u"\r\n";
    joined += line;
  }
  return joined;
}

Text Labelled(const char16_t* label, std::int64_t number) {
  return label + host::DecimalText(number);
}

Text LaunchFailureMessage(const Text& commandLine, const host::RuntimeError& launchError) {
  return JoinLines({u"An error occurred with the Shell command: ", u"\"" + commandLine + u"\"",
                    Labelled(u"Error: ", launchError.Number()), launchError.Description()});
}

Text SystemFailureMessage(const Text& heading, std::int32_t systemErrorNumber) {
  return JoinLines(
      {heading, Labelled(u"System Error Number: ", systemErrorNumber),
       u"Error Description:   " + F_7_AB_1_GetSystemErrorMessageText(systemErrorNumber)});
}

Text WaitFailureHeading(std::uint32_t waitResult) {
  switch (waitResult) {
    case host::win::kWaitAbandoned:
      return u"An error occurred with the WaitForSingleObject function call: WAIT_ABANDONED.";
    case host::win::kWaitFailed:
      return u"An error occurred with the WaitForSingleObject function call: WAIT_FAILED";
    default:
      return u"An unexpected error occurred with the WaitForSingleObject function call.";
  }
}

void ClearRunState() {
  ModuleState& state = MutableModuleState();
  state.running = host::kFalse;
  state.commandLine.clear();
  state.cancelRequested = host::kFalse;
}

// Holds the per-run state from the running flag on. The run clears it at its own step;
// the destructor clears it when an exception passes through instead (memory that ran
// out inside an event handler, say), or the unit would stay marked as running a program
// that nobody waits for, and the form's close question would ask about it.
class RunHold {
 public:
  RunHold() { MutableModuleState().running = host::kTrue; }
  ~RunHold() { Clear(); }
  RunHold(const RunHold&) = delete;
  RunHold& operator=(const RunHold&) = delete;

  void Clear() {
    if (cleared_) return;
    cleared_ = true;
    ClearRunState();
  }

 private:
  bool cleared_ = false;
};

// What a call leaves for F_7_AB_1_RunholdSimpleExitCode, written however it ends (a
// nested call's code is replaced by the outer call's end): the code of the program that
// its wait saw end, or none.
class ExitCodeOfCall {
 public:
  ExitCodeOfCall() = default;
  ~ExitCodeOfCall() { MutableModuleState().exitCode = seen_; }
  ExitCodeOfCall(const ExitCodeOfCall&) = delete;
  ExitCodeOfCall& operator=(const ExitCodeOfCall&) = delete;

  // Once a wait has seen the program end, before its handle is closed.
  void Read(host::Host& host, host::ProcessHandle process) {
    std::uint32_t code = 0;
    if (host.GetExitCodeProcess(process, code) != 0) seen_ = code;
  }

 private:
  std::optional<std::uint32_t> seen_;
};

// The first wait has no pump; each later one is followed by a pump, and its result is
// looked at only after that pump, so a cancel made there still sees a reported end.
host::Boolean WaitForProgramEnd(host::ProcessHandle process) {
  const ModuleState& state = CurrentModuleState();
  host::Host& host = host::Current();
  if (host.WaitForSingleObject(process, kWaitMilliseconds) == host::win::kWaitObject0) {
    return host::kTrue;
  }
  for (;;) {
    if (state.cancelRequested == host::kTrue) return host::kFalse;
    const std::uint32_t waitResult = host.WaitForSingleObject(process, kWaitMilliseconds);
    PumpEventsTrapped();
    if (waitResult == host::win::kWaitObject0) return host::kTrue;
    if (waitResult == host::win::kWaitTimeout) continue;
    // Read after the pump: a handler's own API call there replaces the wait's code.
    const std::int32_t systemErrorNumber = host.LastSystemError();
    ShowOkBoxTrapped(SystemFailureMessage(WaitFailureHeading(waitResult), systemErrorNumber));
    return host::kFalse;
  }
}

}  // namespace

host::Boolean F_7_AB_1_RunholdSimple(const host::Text& A_7_AB_1_CommandLine) {
  host::Boolean result = host::kFalse;
  ExitCodeOfCall exitCode;

  if (host::TrimSpaces(A_7_AB_1_CommandLine).empty()) {
    ShowOkBox(u"The command line to F_7_AB_1_RunholdSimple is blank.");
    return result;
  }

  MutableModuleState().commandLine = A_7_AB_1_CommandLine;

  host::Host& host = host::Current();
  // The run time's error record, empty (Number 0) from its construction right before the
  // launch and read right after: what the launch raises ends here and is reported, never
  // passed on.
  host::RuntimeError launchError;
  std::int64_t launchedId = 0;
  try {
    launchedId = host.LaunchProgram(A_7_AB_1_CommandLine);
  } catch (const host::RuntimeError& error) {
    launchError = error;
  }
  // OpenProcess takes a 32-bit id; an id that narrows to 0 names no process either.
  const auto processId = static_cast<std::uint32_t>(launchedId);
  if (launchError.Number() != 0 || processId == 0) {
    ShowOkBoxTrapped(LaunchFailureMessage(A_7_AB_1_CommandLine, launchError));
    return result;
  }

  // Declared before the handle, so that an exception unwinding past both closes the
  // handle first and clears the state second, as the end of a run does.
  RunHold hold;

  host::ProcessHandleOwner process(host,
                                   host.OpenProcess(host::win::kSynchronize, false, processId));
  if (process.get() == 0) {
    const std::int32_t systemErrorNumber = host.LastSystemError();
    ShowOkBoxTrapped(
        SystemFailureMessage(u"An error occurred with OpenProcess.", systemErrorNumber));
    hold.Clear();
    return result;
  }

  result = WaitForProgramEnd(process.get());
  if (result == host::kTrue) exitCode.Read(host, process.get());

  process.reset();
  hold.Clear();
  return result;
}

host::Variant F_7_AB_1_CancelRunholdSimple() {
  MutableModuleState().cancelRequested = host::kTrue;
  return host::Variant();
}

host::Boolean F_7_AB_1_IsRunholdSimpleRunning() { return CurrentModuleState().running; }

host::Text F_7_AB_1_RunholdSimpleCommandLine() { return CurrentModuleState().commandLine; }

host::Variant F_7_AB_1_RunholdSimpleExitCode() {
  const std::optional<std::uint32_t>& code = CurrentModuleState().exitCode;
  return code ? host::Variant::FromLong(static_cast<std::int32_t>(*code)) : host::Variant();
}

const ModuleState& CurrentModuleState() { return MutableModuleState(); }

void ResetModuleStateForTesting() { MutableModuleState() = ModuleState{}; }

}  // namespace modRunholdSimple
