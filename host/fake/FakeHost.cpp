// The fake's call bookkeeping and fault scheduling; the calls themselves are in
// FakeHostProcesses, FakeHostWindows, FakeHostText and FakeHostForms.
#include "host/fake/FakeHost.h"

#include <new>

namespace host::fake {

// Scripts faults and decides, call by call, which one a call takes. The scripting functions fill
// two stores: `faults_`, keyed by kind and absolute call number, and one queue per kind in
// `queuedFaults_`. Enter reads both, the injected fault first, and hands at most one fault to
// Fire. Fire records it, then either throws or returns it for the call to turn into an answer.
const char* CallName(Call call) {
  switch (call) {
    case Call::kOpenProcess:
      return "OpenProcess";
    case Call::kWaitForSingleObject:
      return "WaitForSingleObject";
    case Call::kCloseHandle:
      return "CloseHandle";
    case Call::kGetExitCodeProcess:
      return "GetExitCodeProcess";
    case Call::kFormatMessage:
      return "FormatMessageA";
    case Call::kIsWindow:
      return "IsWindow";
    case Call::kIsWindowVisible:
      return "IsWindowVisible";
    case Call::kSetWindowText:
      return "SetWindowTextA";
    case Call::kSetTimer:
      return "SetTimer";
    case Call::kKillTimer:
      return "KillTimer";
    case Call::kPathFindOnPath:
      return "PathFindOnPathA";
    case Call::kLaunchProgram:
      return "LaunchProgram";
    case Call::kPumpEvents:
      return "PumpEvents";
    case Call::kShowMessageBox:
      return "ShowMessageBox";
    case Call::kSetProperty:
      return "SetPropertyByName";
    case Call::kGetProperty:
      return "GetPropertyByName";
    case Call::kIsControl:
      return "IsControl";
    case Call::kTypeNameOf:
      return "TypeNameOf";
  }
  // Reached only by a value that is no enumerator; without a default case, compilers can warn
  // about a kind that has no name here.
  return "?";
}

// ---- Scripting faults.

void FakeHost::InjectFault(Call call, int nth, Fault fault) {
  // The relative `nth` becomes an absolute number: after 3 calls, `nth` 2 is stored under 5.
  // emplace keeps an entry already there.
  faults_.emplace(std::make_pair(call, CallCount(call) + nth), fault);
}

Fault FakeHost::FailureWith(std::int32_t lastError) {
  return Fault{.way = Fault::Way::kFailure, .lastError = lastError};
}

void FakeHost::QueueOnly(Call call, QueuedFault fault) {
  std::deque<QueuedFault>& queued = queuedFaults_[static_cast<int>(call)];
  // Empties the whole queue of this kind, so waiting odd answers and a standing raise go too.
  queued.clear();
  queued.push_back(std::move(fault));
}

void FakeHost::FailNext(Call call, std::int32_t lastError) {
  // Only SetWindowTextA has a failure of its own that this must not take the place of.
  QueueOnly(call, {.fault = FailureWith(lastError),
                   .onlyWhenTheCallWouldSucceed = call == Call::kSetWindowText});
}

void FakeHost::AnswerNextOddly(Call call, std::vector<OddAnswer> answers) {
  std::deque<QueuedFault>& queued = queuedFaults_[static_cast<int>(call)];
  for (const OddAnswer& answer : answers) {
    // Appended behind whatever already waits, so an earlier FailNext is taken first.
    queued.push_back({.fault = Fault{.way = Fault::Way::kOddResult,
                                     .result = answer.result,
                                     .lastError = answer.lastError}});
  }
}

void FakeHost::RaiseFromNowOn(Call call, std::optional<RuntimeError> error) {
  std::deque<QueuedFault>& queued = queuedFaults_[static_cast<int>(call)];
  queued.clear();
  if (!error) return;
  // The number is read before `error` is moved from below. It serves the FaultsFired record; Fire
  // throws the error itself.
  const Fault raises{.way = Fault::Way::kRuntimeError, .errorNumber = error->Number()};
  queued.push_back({.fault = raises, .everyCall = true, .error = std::move(error)});
}

void FakeHost::SetLastSystemError(std::int32_t code) { lastError_ = code; }

// ---- The prologue.

std::optional<Fault> FakeHost::Enter(Call call, bool wouldSucceed,
                                     const std::optional<QueuedFault>& own) {
  // Runs before the count goes up, so CallCount seen by the observer leaves out this call.
  if (callObserver_) callObserver_(call);
  const int number = ++callCounts_[static_cast<int>(call)];
  callLog_.push_back(call);
  const auto injected = faults_.find({call, number});
  if (injected != faults_.end()) {
    const QueuedFault fired{.fault = injected->second};
    // Erased before Fire, which may throw; `fired` holds its own copy.
    faults_.erase(injected);
    return Fire(call, number, fired);
  }
  std::deque<QueuedFault>& queued = queuedFaults_[static_cast<int>(call)];
  for (auto it = queued.begin(); it != queued.end(); ++it) {
    // A skipped fault keeps its place, and a later one in the queue may be taken instead.
    if (it->onlyWhenTheCallWouldSucceed && !wouldSucceed) continue;
    // Copied out first: an every-call fault stays queued, and the firing may raise.
    const QueuedFault fired = *it;
    if (!fired.everyCall) queued.erase(it);
    return Fire(call, number, fired);
  }
  if (own) return Fire(call, number, *own);
  return std::nullopt;
}

std::optional<Fault> FakeHost::Fire(Call call, int callNumber, const QueuedFault& fired) {
  const Fault& fault = fired.fault;
  // Recorded before anything is thrown, so raising faults are listed as well.
  faultsFired_.push_back(FaultFired{call, fault, callNumber});
  // Must precede the switch, whose kRuntimeError case would overwrite `lastError_`.
  if (fired.error) throw *fired.error;
  switch (fault.way) {
    case Fault::Way::kRuntimeError:
      lastError_ = fault.lastError;
      throw StandardRuntimeError(fault.errorNumber);
    case Fault::Way::kOutOfMemory:
      throw std::bad_alloc();
    case Fault::Way::kFailure:
    case Fault::Way::kOddResult:
      break;
  }
  return fault;
}

}  // namespace host::fake
