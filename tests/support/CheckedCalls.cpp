/*
 * Calls the simple or the enhanced unit on a fake host and tests, after the call, rules that must
 * hold however it ended. A call first records where the fake's logs and the unit's state stand,
 * then runs with its exception caught, and is then checked against what changed since. Broken
 * rules are collected as text rather than stopping the run. Calls may nest when a pump action
 * makes another one, so a depth counter separates the outermost call, which must leave no handle,
 * timer or running mark behind, from the inner ones, which pass their exceptions on.
 */
#include "tests/support/CheckedCalls.h"

#include <exception>
#include <new>

#include "launchers/modRunholdEnhancedForTesting.h"
#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"

namespace checked_calls {

using host::fake::Call;
using host::fake::Fault;

namespace {

// Returned error numbers must lie in 0 to 17; a higher number added to the enhanced unit is
// reported as a violation until this is raised.
constexpr std::int32_t kHighestErrorNumber = 17;

struct UnitState {
  host::Boolean running;
  host::Boolean cancelRequested;
  host::Text commandLine;
  std::optional<std::uint32_t> exitCode;
};

}  // namespace

host::Boolean CheckedCalls::Simple(const host::Text& commandLine) {
  // The log sizes serve as indexes later: with 3 opens logged so far, entry 3 is the first one
  // made during this call.
  Start start{Unit::kSimple,
              commandLine,
              modRunholdSimple::CurrentModuleState().commandLine,
              modRunholdSimple::CurrentModuleState().exitCode,
              fake_.OpenProcessCalls().size(),
              fake_.ExitCodeQueries().size(),
              fake_.FaultsFired().size(),
              {}};
  return Checked(
      std::move(start), [&] { return modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine); },
      nullptr);
}

host::Boolean CheckedCalls::Enhanced(EnhancedArgs& args, const std::set<std::int32_t>& mayRaise) {
  // Taken before the call, because the unit is handed the fields of args themselves; passing &args
  // below lets Check read the outputs afterwards.
  Start start{Unit::kEnhanced,
              args.commandLine,
              modRunholdEnhanced::CurrentModuleState().commandLine,
              modRunholdEnhanced::CurrentModuleState().exitCode,
              fake_.OpenProcessCalls().size(),
              fake_.ExitCodeQueries().size(),
              fake_.FaultsFired().size(),
              mayRaise};
  return Checked(
      std::move(start),
      [&] {
        return modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
            args.commandLine, args.control, args.window, args.cycleSeconds, args.messages,
            args.waitMilliseconds, args.errorNumber, args.errorText, args.endMessage);
      },
      &args);
}

// Inside this template Call is the type of the callable and hides host::fake::Call.
template <typename Call>
host::Boolean CheckedCalls::Checked(Start start, Call&& call, const EnhancedArgs* outputs) {
  const bool outermost = depth_ == 0;
  if (outermost) ++outermostCalls_;
  End end;
  std::exception_ptr thrown;
  ++depth_;
  try {
    end.result = call();
  } catch (const host::RuntimeError& error) {
    end.outcome = Outcome::kRuntimeError;
    end.errorNumber = error.Number();
    // Kept instead of rethrown at once, so that the checks below also run for a call that raised.
    thrown = std::current_exception();
  } catch (const std::bad_alloc&) {
    end.outcome = Outcome::kOutOfMemory;
    thrown = std::current_exception();
  } catch (const host::fake::RunawayWait&) {
    end.outcome = Outcome::kRunawayWait;
    thrown = std::current_exception();
  } catch (...) {
    // This path leaves before the shared decrement below, so it does its own; without it later
    // calls would count as nested.
    --depth_;
    Violation(start, "an exception of a kind nobody throws came out");
    if (!outermost) throw;
    return host::kFalse;
  }
  --depth_;
  Check(start, end, outputs, outermost);
  // A nested exception goes on to the pump action that made the call, as it would without the
  // checks; the outermost one stops here and the caller gets a plain result.
  if (thrown && !outermost) std::rethrow_exception(thrown);
  return end.result;
}

void CheckedCalls::Check(const Start& start, const End& end, const EnhancedArgs* outputs,
                         bool outermost) {
  const bool simple = start.unit == Unit::kSimple;
  const UnitState state = simple
                              ? UnitState{modRunholdSimple::CurrentModuleState().running,
                                          modRunholdSimple::CurrentModuleState().cancelRequested,
                                          modRunholdSimple::CurrentModuleState().commandLine,
                                          modRunholdSimple::CurrentModuleState().exitCode}
                              : UnitState{modRunholdEnhanced::CurrentModuleState().running,
                                          modRunholdEnhanced::CurrentModuleState().cancelRequested,
                                          modRunholdEnhanced::CurrentModuleState().commandLine,
                                          modRunholdEnhanced::CurrentModuleState().exitCode};

  // Asked of the outermost call alone: while a nested call ends, the outer run may still hold its
  // handle and timer.
  if (outermost) {
    if (fake_.OpenHandleCount() != 0) {
      Violation(start, std::to_string(fake_.OpenHandleCount()) + " process handle(s) left open");
    }
    // A timer whose KillTimer failed is expected to stay: 1 active with 1 failed kill passes, 1
    // active with 0 failed does not.
    if (fake_.ActiveTimerCount() != fake_.ActiveTimersAfterFailedKill()) {
      Violation(start, "a timer left running that no KillTimer failed to stop");
    }
    if (modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning() != host::kFalse) {
      Violation(start, "the simple unit is left marked as running");
    }
    if (modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning() != host::kFalse) {
      Violation(start, "the enhanced unit is left marked as running");
    }
  }

  // A call's own OpenProcess comes before any pump, so it is the first one made during it.
  // From there on the simple unit ends idle whatever happens; the enhanced one only once it
  // has a handle to wait on, and keeps its command line when it gets none.
  const auto& opens = fake_.OpenProcessCalls();
  const bool opened = opens.size() > start.openProcessCallsBefore;
  // Handle 0 means OpenProcess failed. Nested calls may have added entries since, so the index
  // from the start is used and not the last entry.
  const bool waited = opened && opens[start.openProcessCallsBefore].handle != 0;
  if (waited || (opened && simple)) {
    if (state.running != host::kFalse) Violation(start, "running after its run ended");
    if (!state.commandLine.empty()) Violation(start, "command line still stored after the run");
    if (state.cancelRequested != host::kFalse) Violation(start, "cancel flag left set");
  } else if (opened) {
    if (state.running != host::kFalse) Violation(start, "running after OpenProcess failed");
    if (state.commandLine != start.commandLine) {
      Violation(start, "command line not kept after OpenProcess failed");
    }
  } else if (state.commandLine != start.commandLineBefore &&
             state.commandLine != start.commandLine) {
    // No OpenProcess was made. A call that stops before storing its line leaves the old one, and
    // one that fails at the launch has stored its own, so either is accepted.
    Violation(start, "stored command line is neither the old one nor the call's");
  }

  switch (end.outcome) {
    case Outcome::kReturned:
      CheckExitCode(start, end, state.exitCode, outputs);
      if (outputs != nullptr) {
        const std::int32_t number = outputs->errorNumber;
        if (number < 0 || number > kHighestErrorNumber) {
          Violation(start, "error number " + std::to_string(number) + " is not in the table");
        }
        if ((number == 0) != outputs->errorText.empty()) {
          Violation(start, "error text and error number disagree");
        }
        if (end.result == host::kTrue && number != 0) {
          Violation(start, "True with an error number");
        }
      }
      break;
    case Outcome::kRuntimeError:
      if (simple) {
        Violation(start,
                  "run-time error " + std::to_string(end.errorNumber) + " reached the caller");
      } else if (!RaiseAllowed(start, end.errorNumber)) {
        Violation(start, "run-time error " + std::to_string(end.errorNumber) +
                             " reached the caller although nothing allows it");
      }
      break;
    case Outcome::kOutOfMemory: {
      bool injected = false;
      // Starts at the first fault fired during this call, so an earlier injected shortage cannot
      // excuse this one.
      for (std::size_t i = start.faultsFiredBefore; i < fake_.FaultsFired().size(); ++i) {
        injected |= fake_.FaultsFired()[i].fault.way == Fault::Way::kOutOfMemory;
      }
      if (!injected) Violation(start, "out of memory without an injected shortage");
      break;
    }
    case Outcome::kRunawayWait:
      break;  // the fake's own stop for a wait that would never end
  }
}

// A call that saw its program end asks for the code last, before it lets the handle go,
// and leaves what that query got; any other that returns leaves none, but the enhanced
// unit's busy refusal, which changes nothing.
void CheckedCalls::CheckExitCode(const Start& start, const End& end,
                                 const std::optional<std::uint32_t>& exitCode,
                                 const EnhancedArgs* outputs) {
  // Must come before the result test, which would demand an empty code of any call that is not
  // True.
  if (outputs != nullptr && outputs->errorNumber == modRunholdEnhanced::error::kAlreadyRunning) {
    if (exitCode != start.exitCodeBefore) Violation(start, "a busy refusal changed the exit code");
    return;
  }
  if (end.result != host::kTrue) {
    if (exitCode) Violation(start, "an exit code after a call that did not see its program end");
    return;
  }
  const auto& queries = fake_.ExitCodeQueries();
  if (queries.size() <= start.exitCodeQueriesBefore) {
    Violation(start, "True without asking for the exit code");
    return;
  }
  // The call's own query is the last one, since nested calls make theirs in pumps before it.
  const host::fake::FakeHost::ExitCodeQuery& last = queries.back();
  const auto& opens = fake_.OpenProcessCalls();
  if (opens.size() <= start.openProcessCallsBefore ||
      last.handle != opens[start.openProcessCallsBefore].handle) {
    Violation(start, "the exit code was asked of another handle than the one waited on");
  }
  // An answer of 0 means the query failed, so no code may be stored, whatever the query's exitCode
  // field holds.
  const std::optional<std::uint32_t> got =
      last.answer != 0 ? std::optional<std::uint32_t>(last.exitCode) : std::nullopt;
  if (exitCode != got) Violation(start, "the exit code is not what the last query got");
}

// The enhanced unit raises to its caller only the caller's own mistakes (arguments that
// the caller marks), the target climb's errors when the run time's answers there go wrong,
// and an event handler's error that the host lets out of the pump.
bool CheckedCalls::RaiseAllowed(const Start& start, std::int32_t number) const {
  if (start.mayRaise.count(number) != 0 || handlerErrors_.count(number) != 0) return true;
  const auto& fired = fake_.FaultsFired();
  for (std::size_t i = start.faultsFiredBefore; i < fired.size(); ++i) {
    const Call call = fired[i].call;
    const Fault& fault = fired[i].fault;
    // An injected run-time error may come out under its own number, and only from the pump or a
    // property read.
    if (fault.way == Fault::Way::kRuntimeError && fault.errorNumber == number &&
        (call == Call::kPumpEvents || call == Call::kGetProperty)) {
      return true;
    }
    // A wrong answer carries no error number of its own, so the three errors the climb can make of
    // it are accepted instead.
    const bool climbAnswer = call == Call::kGetProperty || call == Call::kIsControl;
    if (fault.way == Fault::Way::kOddResult && climbAnswer &&
        (number == host::run_error::kTypeMismatch || number == host::run_error::kObjectNotSet ||
         number == host::run_error::kNoSuchProperty)) {
      return true;
    }
  }
  return false;
}

void CheckedCalls::Violation(const Start& start, const std::string& what) {
  // Keeps a report short with at most 40 characters of the command line; position 0 is valid even
  // for an empty one.
  std::string commandLine = host::Utf8FromText(start.commandLine.substr(0, 40));
  violations_.push_back((start.unit == Unit::kSimple ? "simple(\"" : "enhanced(\"") + commandLine +
                        "\"): " + what);
}

}  // namespace checked_calls
