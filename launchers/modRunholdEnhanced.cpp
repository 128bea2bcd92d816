#include "launchers/modRunholdEnhanced.h"

#include <cstdint>
#include <limits>
#include <optional>
#include <utility>

#include "host/ProcessHandleOwner.h"
#include "host/SystemErrorText.h"
#include "launchers/modRunholdEnhancedErrorTexts.h"
#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdEnhancedPrivate.h"

namespace modRunholdEnhanced {

ModuleState& MutableModuleState() {
  static ModuleState state;
  return state;
}

// This unit's own copy of the lookup; the simple unit keeps another.
host::Text F_7_AB_1_GetSystemErrorMessageText(const std::int32_t& systemErrorNumber) {
  return host::SystemErrorText(host::Current(), systemErrorNumber);
}

SystemFailure LastSystemFailure(host::Host& host) {
  const std::int32_t number = host.LastSystemError();  // before the lookup calls the system
  return SystemFailure{number, F_7_AB_1_GetSystemErrorMessageText(number)};
}

host::Boolean F_7_AB_1_IsArrayAllocated(const host::Variant& value) {
  if (!value.IsArray()) return host::kFalse;
  try {
    // Only an array that never received storage refuses to name a bound.
    value.Array().UpperBound(1);
    return host::kTrue;
  } catch (const host::RuntimeError&) {
    return host::kFalse;
  }
}

host::WindowHandle F_7_AB_1_GetHWndOfFormByControl(const host::ObjectRef& control) {
  host::Host& host = host::Current();
  // Nothing is caught here: a control that is not on a form is the caller's mistake, and
  // the run time's own error says more about it than a number of ours would.
  host::ObjectRef current = control;
  do {
    current = host.GetPropertyByName(current, u"Parent").ToObject();
  } while (host.IsControl(current) == host::kTrue);  // frames and other containers
  return host.GetPropertyByName(current, u"hwnd").ToLong();
}

namespace {

namespace et = error_text;
using host::kFalse;
using host::kTrue;

constexpr char16_t kInitializing[] = u"Initializing";
constexpr char16_t kCaptionProperty[] = u"Caption";
constexpr char16_t kTextProperty[] = u"Text";
constexpr std::int32_t kDefaultWaitMilliseconds = 500;
constexpr std::int64_t kMillisecondsPerSecond = 1000;

struct Refusal {
  std::int32_t number;
  host::Text text;
};
using StepOutcome = std::optional<Refusal>;  // nullopt: the step passed

// The two out-parameters of one call; a nested call during the pump has its own.
struct CallOutputs {
  std::int32_t& errorNumber;
  host::Text& errorText;

  host::Boolean Refuse(Refusal refusal) {
    errorNumber = refusal.number;
    errorText = std::move(refusal.text);
    return kFalse;
  }
};

StepOutcome ResolveTarget(const host::ObjectRef& control, std::int32_t window, ModuleState& state,
                          host::Host& host) {
  if (window == 0) {
    if (!control) return Refusal{error::kNoTarget, et::kNoTarget};
    // Kept before the climb: a chain without a form raises, and the unit then still
    // holds the control it was given.
    state.targetControl = control;
    state.formWindow = F_7_AB_1_GetHWndOfFormByControl(control);
    state.targetWindow = 0;
    return std::nullopt;
  }
  // Two targets are refused before the handle is looked at, valid or not.
  if (control) return Refusal{error::kTwoTargets, et::kTwoTargets};
  if (host.IsWindow(window) == 0) return Refusal{error::kNotAWindow, et::kNotAWindow};
  if (host.IsWindowVisible(window) == 0) {
    return Refusal{error::kNotAVisibleWindow, et::kNotAVisibleWindow};
  }
  state.targetWindow = window;
  return std::nullopt;
}

bool TrySetProperty(host::Host& host, const host::ObjectRef& control, const host::Text& name,
                    const host::Text& value) {
  try {
    host.SetPropertyByName(control, name, host::Variant::FromString(value), host::kLocaleEnglishUs);
    return true;
  } catch (const host::RuntimeError&) {
    return false;
  }
}

StepOutcome WriteInitializing(const host::ObjectRef& control, ModuleState& state,
                              host::Host& host) {
  if (state.targetWindow != 0) {
    if (host.SetWindowTextA(state.targetWindow, kInitializing) != 0) return std::nullopt;
    return Refusal{error::kSetWindowTextFailed,
                   et::SetWindowTextFailure(state.targetWindow, LastSystemFailure(host))};
  }
  // Writing is the probe: labels take a Caption, text boxes only a Text, and whichever
  // takes the first text takes every later one.
  for (const char16_t* name : {kCaptionProperty, kTextProperty}) {
    if (TrySetProperty(host, control, name, kInitializing)) {
      state.targetPropertyName = name;
      return std::nullopt;
    }
  }
  return Refusal{error::kNoCaptionOrText, et::kNoCaptionOrText};
}

StepOutcome CheckAndCopyMessages(const host::Variant& messages, ModuleState& state,
                                 host::Host& host) {
  if (!messages.IsArray()) {
    return Refusal{error::kNotAnArray, et::NotAnArray(host.TypeNameOf(messages))};
  }
  if (F_7_AB_1_IsArrayAllocated(messages) == kFalse) {
    return Refusal{error::kUnallocatedArray, et::kUnallocatedArray};
  }
  // Deliberately unguarded: an array with nothing at its lower bound, or with more than
  // one dimension, raises the run time's own error to the caller, before anything starts.
  const host::VariantArray& array = messages.Array();
  if (!array.At(array.LowerBound(1)).IsString()) {
    return Refusal{error::kNotStrings, et::kNotStrings};
  }
  state.messages = messages;  // a full copy: the caller may change its array meanwhile
  return std::nullopt;
}

std::int32_t TimerPeriodMilliseconds(std::int32_t cycleSeconds) {
  const std::int64_t period = std::int64_t{cycleSeconds} * kMillisecondsPerSecond;
  if (period > std::numeric_limits<std::int32_t>::max() ||
      period < std::numeric_limits<std::int32_t>::min()) {
    throw host::StandardRuntimeError(host::run_error::kOverflow);
  }
  return static_cast<std::int32_t>(period);
}

// Ends with the program seen to end (True), a served cancel or a wait error (False).
host::Boolean WaitForProgramEnd(host::ProcessHandle process, std::uint32_t waitMilliseconds,
                                CallOutputs outputs) {
  const ModuleState& state = CurrentModuleState();
  host::Host& host = host::Current();
  // The first wait is not followed by a pump, and only its success is looked at.
  if (host.WaitForSingleObject(process, waitMilliseconds) == host::win::kWaitObject0) return kTrue;
  for (;;) {
    if (state.cancelRequested == kTrue) return kFalse;
    const std::uint32_t waitResult = host.WaitForSingleObject(process, waitMilliseconds);
    host.PumpEvents();
    if (waitResult == host::win::kWaitObject0) return kTrue;
    if (waitResult == host::win::kWaitTimeout) continue;
    // Read after the pump, which runs whatever the wait gave: the number reported is
    // what the last call before it left, a call made by a handler in the pump included.
    const SystemFailure failure = LastSystemFailure(host);
    const std::int32_t number = waitResult == host::win::kWaitAbandoned ? error::kWaitAbandoned
                                : waitResult == host::win::kWaitFailed  ? error::kWaitFailed
                                                                        : error::kWaitUnexpected;
    outputs.Refuse({number, et::WaitFailure(number, failure)});
    return kFalse;
  }
}

void WriteEndMessage(const ModuleState& state, host::Host& host, const host::Text& endMessage) {
  if (state.targetWindow != 0) {
    host.SetWindowTextA(state.targetWindow, endMessage);
    return;
  }
  try {
    const host::ObjectRef control = state.targetControl;
    host.SetPropertyByName(control, state.targetPropertyName, host::Variant::FromString(endMessage),
                           host::kLocaleEnglishUs);
  } catch (...) {
    // The closing text is a courtesy: a control that refuses it must neither keep the run
    // from cleaning up nor replace the run's own result.
  }
}

// What a run holds from its timer start on: the status timer, the running flag and, once
// it waits, a cancel flag and stored command line that its end clears. Each way out gives
// them back at its own step. An exception that passes through (an event handler's error
// out of the pump, memory that ran out) gets whatever is left from the destructor, or the
// unit would stay "running" with its timer live, and refuse every later call as busy.
class RunHold {
 public:
  // Handed the status timer that the call has just started (state.timerId).
  struct StartedTimer {};
  RunHold(ModuleState& state, StartedTimer) : state_(state), timerOn_(true) {}
  ~RunHold() {
    ClearRunning();
    try {
      StopTimer();
    } catch (...) {
      // Already unwinding; only the KillTimer box could throw here.
    }
    if (waiting_) ClearRunState();
  }
  RunHold(const RunHold&) = delete;
  RunHold& operator=(const RunHold&) = delete;

  void MarkRunning() {
    state_.running = kTrue;
    running_ = true;
  }
  void ClearRunning() {
    if (!running_) return;
    running_ = false;
    state_.running = kFalse;
  }
  void StopTimer() {
    if (!timerOn_) return;
    timerOn_ = false;
    F_7_AB_1_EndTimer();
  }
  // A start or an open that failed: the run ends before its wait, the timer stopped first.
  void EndWithoutWaiting() {
    StopTimer();
    ClearRunning();
  }
  void BeginWaiting() { waiting_ = true; }
  void ClearRunState() {
    waiting_ = false;
    state_.cancelRequested = kFalse;
    state_.commandLine.clear();
  }

 private:
  ModuleState& state_;
  bool timerOn_;
  bool running_ = false;
  bool waiting_ = false;
};

// What a call leaves for F_7_AB_1_RunholdEnhancedExitCode, written however it ends: the
// code of the program that its wait saw end, or none.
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

// Steps from the running flag to the return; the status timer is already on.
host::Boolean RunWithTimer(const host::Text& commandLine, std::uint32_t waitMilliseconds,
                           const host::Text& endMessage, CallOutputs outputs,
                           ExitCodeOfCall& exitCode) {
  ModuleState& state = MutableModuleState();
  host::Host& host = host::Current();
  // Declared before the handle: unwinding closes the handle before it stops the timer.
  RunHold hold(state, RunHold::StartedTimer{});

  hold.MarkRunning();
  // The run time's error record, empty (Number 0) from its construction right before the
  // launch and read right after: what the launch raises ends here and is reported, never
  // passed on.
  host::RuntimeError launchError;
  std::int64_t processId = 0;
  try {
    processId = host.LaunchProgram(commandLine);
  } catch (const host::RuntimeError& error) {
    launchError = error;
  }
  if (launchError.Number() != 0) {
    outputs.Refuse({error::kLaunchFailed,
                    et::LaunchFailure(commandLine, launchError, LastSystemFailure(host))});
    hold.EndWithoutWaiting();
    return kFalse;
  }

  host::ProcessHandleOwner process(host, host.OpenProcess(host::win::kSynchronize, false,
                                                          static_cast<std::uint32_t>(processId)));
  if (!process) {
    outputs.Refuse({error::kOpenProcessFailed, et::OpenProcessFailure(LastSystemFailure(host))});
    hold.EndWithoutWaiting();
    return kFalse;  // the started program runs on by itself
  }

  hold.BeginWaiting();
  const host::Boolean result = WaitForProgramEnd(process.get(), waitMilliseconds, outputs);
  if (result == kTrue) exitCode.Read(host, process.get());

  // Common end. A cancel that came in the last pump still suppresses the end message,
  // though not the result.
  hold.ClearRunning();
  if (state.cancelRequested == kFalse && !endMessage.empty()) {
    WriteEndMessage(state, host, endMessage);
  }
  process.reset();
  hold.StopTimer();
  hold.ClearRunState();
  return result;
}

}  // namespace

host::Boolean F_7_AB_1_RunholdEnhanced(
    const host::Text& A_7_AB_1_CommandLine, const host::ObjectRef& A_7_AB_1_MessageControl,
    const std::int32_t& A_7_AB_1_MessageHWnd, const std::int32_t& A_7_AB_1_MessageCycleTimeSeconds,
    const host::Variant& A_7_AB_1_MessageArray, const std::int32_t& A_7_AB_1_WaitMilliseconds,
    std::int32_t& A_7_AB_1_ErrorNumber, host::Text& A_7_AB_1_ErrorText,
    const host::Text& A_7_AB_1_EndMessage) {
  CallOutputs outputs{A_7_AB_1_ErrorNumber, A_7_AB_1_ErrorText};
  A_7_AB_1_ErrorNumber = error::kNone;
  A_7_AB_1_ErrorText.clear();

  ModuleState& state = MutableModuleState();
  host::Host& host = host::Current();

  // A call from an event handler during the pump lands here and must leave the waiting
  // run's state exactly as it is.
  if (state.running == kTrue) {
    return outputs.Refuse({error::kAlreadyRunning, et::kAlreadyRunning});
  }
  ExitCodeOfCall exitCode;
  if (host::TrimSpaces(A_7_AB_1_CommandLine).empty()) {
    return outputs.Refuse({error::kBlankCommandLine, et::kBlankCommandLine});
  }
  state.commandLine = A_7_AB_1_CommandLine;

  if (StepOutcome refusal =
          ResolveTarget(A_7_AB_1_MessageControl, A_7_AB_1_MessageHWnd, state, host)) {
    return outputs.Refuse(std::move(*refusal));
  }
  if (StepOutcome refusal = WriteInitializing(A_7_AB_1_MessageControl, state, host)) {
    return outputs.Refuse(std::move(*refusal));
  }

  // Refused without a number: the user has seen the box, and the out-parameters stay clear.
  if (A_7_AB_1_MessageCycleTimeSeconds < 1) {
    host.ShowMessageBox(et::kCycleTimeBelowOneSecond, host::msgbox::kOkOnly, std::nullopt);
    return kFalse;
  }
  if (StepOutcome refusal = CheckAndCopyMessages(A_7_AB_1_MessageArray, state, host)) {
    return outputs.Refuse(std::move(*refusal));
  }

  const std::int32_t waitMilliseconds =
      A_7_AB_1_WaitMilliseconds > 0 ? A_7_AB_1_WaitMilliseconds : kDefaultWaitMilliseconds;
  const std::int32_t timerPeriod = TimerPeriodMilliseconds(A_7_AB_1_MessageCycleTimeSeconds);
  // Everything the callback reads is in place by now.
  state.timerId = host.SetTimer(0, 0, static_cast<std::uint32_t>(timerPeriod), &F_7_AB_1_TimerProc);
  if (state.timerId == 0) {
    return outputs.Refuse({error::kSetTimerFailed, et::SetTimerFailure(LastSystemFailure(host))});
  }
  return RunWithTimer(A_7_AB_1_CommandLine, static_cast<std::uint32_t>(waitMilliseconds),
                      A_7_AB_1_EndMessage, outputs, exitCode);
}

host::Variant F_7_AB_1_CancelRunholdEnhanced() {
  MutableModuleState().cancelRequested = kTrue;
  return host::Variant();
}

host::Boolean F_7_AB_1_IsRunholdEnhancedRunning() { return CurrentModuleState().running; }

host::Text F_7_AB_1_RunholdEnhancedCommandLine() { return CurrentModuleState().commandLine; }

host::Variant F_7_AB_1_RunholdEnhancedExitCode() {
  const std::optional<std::uint32_t>& code = CurrentModuleState().exitCode;
  return code ? host::Variant::FromLong(static_cast<std::int32_t>(*code)) : host::Variant();
}

const ModuleState& CurrentModuleState() { return MutableModuleState(); }

void ResetModuleStateForTesting() { MutableModuleState() = ModuleState{}; }

}  // namespace modRunholdEnhanced
