// Calls of both launcher units on a fake host, with the invariants that must hold after
// every return or throw: every opened process handle closed, every started timer stopped
// (but one whose KillTimer failed), the running flags False, the stored command lines
// and cancel flags as the unit's rules leave them, after a call that returned True the
// exit code that its last query got (none when the query failed) and none after one
// that returned False (the enhanced unit's busy refusal aside, which changes nothing),
// and no exception out of a call but those the unit lets through to its caller:
// - the simple unit: no run-time error at all;
// - the enhanced unit: the caller's mistakes (a control whose climb to a form fails: 13,
//   91, 438; an array with nothing at its lower bound or with more dimensions: 9; a cycle
//   time whose period overflows: 6), and an event handler's error that the host lets out
//   of the pump, which is not the unit's to swallow;
// - either unit: memory that ran out (std::bad_alloc), after the unit gave back its run.
// Shared by the fault table and the fuzzer, so both check alike.
#pragma once

#include <cstdint>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"
#include "host/fake/FakeHost.h"

namespace checked_calls {

// The nine arguments of one enhanced call; the out-parameters start stale so that the
// check sees them written.
struct EnhancedArgs {
  host::Text commandLine = u"Notepad.exe";
  host::ObjectRef control;
  std::int32_t window = 0;
  std::int32_t cycleSeconds = 1;
  host::Variant messages;
  std::int32_t waitMilliseconds = 500;
  std::int32_t errorNumber = -1;
  host::Text errorText = u"stale";
  host::Text endMessage = u"Shell'd Application has terminated.";
};

class CheckedCalls {
 public:
  explicit CheckedCalls(host::fake::FakeHost& fake) : fake_(fake) {}

  // Each makes the call, checks what it left and records any broken invariant. A call
  // made from inside another call (an event handler in a pump) passes its exception on,
  // as a real handler's would; an outermost call keeps it and gives False.
  host::Boolean Simple(const host::Text& commandLine);
  // `mayRaise`: run-time error numbers that these arguments let the unit raise to its
  // caller (a control not on a form, an array without a first element, an overflowing
  // cycle time), besides those that injected faults allow.
  host::Boolean Enhanced(EnhancedArgs& args, const std::set<std::int32_t>& mayRaise = {});
  // An event handler's run-time error that the host lets out of the pump may go on to the
  // enhanced unit's caller.
  void AllowHandlerError(std::int32_t number) { handlerErrors_.insert(number); }

  const std::vector<std::string>& Violations() const { return violations_; }
  int OutermostCalls() const { return outermostCalls_; }

 private:
  enum class Unit { kSimple, kEnhanced };
  enum class Outcome { kReturned, kRuntimeError, kOutOfMemory, kRunawayWait };
  struct Start {
    Unit unit;
    host::Text commandLine;
    host::Text commandLineBefore;
    std::optional<std::uint32_t> exitCodeBefore;
    std::size_t openProcessCallsBefore;
    std::size_t exitCodeQueriesBefore;
    std::size_t faultsFiredBefore;
    std::set<std::int32_t> mayRaise;
  };
  struct End {
    Outcome outcome = Outcome::kReturned;
    std::int32_t errorNumber = 0;  // of a RuntimeError that came out
    host::Boolean result = host::kFalse;
  };

  template <typename Call>
  host::Boolean Checked(Start start, Call&& call, const EnhancedArgs* outputs);
  void Check(const Start& start, const End& end, const EnhancedArgs* outputs, bool outermost);
  void CheckExitCode(const Start& start, const End& end,
                     const std::optional<std::uint32_t>& exitCode, const EnhancedArgs* outputs);
  bool RaiseAllowed(const Start& start, std::int32_t number) const;
  void Violation(const Start& start, const std::string& what);

  host::fake::FakeHost& fake_;
  int depth_ = 0;
  int outermostCalls_ = 0;
  std::set<std::int32_t> handlerErrors_;
  std::vector<std::string> violations_;
};

}  // namespace checked_calls
