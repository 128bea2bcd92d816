// The fake's processes: launches, OpenProcess, waits and handles.
#include <algorithm>
#include <limits>

#include "host/fake/FakeHost.h"

namespace host::fake {

namespace {

// The end time of a program that runs until EndProcess is called: as the largest value it is later
// than the clock, and the std::min there replaces it with the current time.
constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();

}  // namespace

// ---- Scripting.

void FakeHost::QueueLaunch(Launch launch) { launchQueue_.push_back(std::move(launch)); }

FakeHost::Launch FakeHost::ProgramEndingAfter(std::uint32_t lifetimeMs, std::uint32_t exitCode) {
  return Launch{.lifetimeMs = lifetimeMs, .exitCode = exitCode};
}

FakeHost::Launch FakeHost::LaunchRaising(std::int32_t errorNumber, std::int32_t lastError) {
  return Launch{.error = StandardRuntimeError(errorNumber), .lastError = lastError};
}

// Moves the end only earlier: at time 500, an end at 800 becomes 500, while one at 300 stays. The
// entry itself remains, so an ended program can still be opened, waited on and asked for its exit
// code. An unknown id is ignored.
void FakeHost::EndProcess(std::int64_t processId) {
  const auto found = processes_.find(processId);
  if (found != processes_.end()) found->second.endsAtMs = std::min(found->second.endsAtMs, nowMs_);
}

bool FakeHost::IsProcessRunning(std::int64_t processId) const {
  const auto found = processes_.find(processId);
  return found != processes_.end() && found->second.endsAtMs > nowMs_;
}

// ---- Host.

ProcessHandle FakeHost::OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                    std::uint32_t processId) {
  // Recorded before Enter, so a call that fails or raises is still in the list; the handle is
  // filled in once there is one.
  openProcessCalls_.push_back(OpenProcessMade{desiredAccess, inheritHandle, processId});
  const bool known = processes_.count(processId) != 0;
  if (const std::optional<Fault> fault = Enter(Call::kOpenProcess, known)) {
    // An odd result is a handle that names nothing this fake knows.
    openProcessCalls_.back().handle = FaultAnswer<ProcessHandle>(*fault, 0);
    return openProcessCalls_.back().handle;
  }
  if (!known) {
    lastError_ = win::kErrorInvalidParameter;
    return 0;
  }
  const ProcessHandle handle = nextHandle_;
  // Windows handle values are multiples of four. Each open gets a new value, so one process may
  // have several handles, closed separately.
  nextHandle_ += 4;
  handles_[handle] = processId;
  ++handlesOpened_;
  lastError_ = 0;
  openProcessCalls_.back().handle = handle;
  return handle;
}

std::uint32_t FakeHost::WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) {
  if (WaitCount() >= runawayWaitLimit_) throw RunawayWait();
  const auto found = handles_.find(handle);
  if (const std::optional<Fault> fault =
          Enter(Call::kWaitForSingleObject, found != handles_.end())) {
    // A wait that faults still uses up its timeout on the fake clock; an infinite one has no
    // length to add.
    nowMs_ += milliseconds == win::kInfinite ? 0 : milliseconds;
    return FaultAnswer(*fault, win::kWaitFailed);
  }
  if (found == handles_.end()) {
    lastError_ = win::kErrorInvalidHandle;
    return win::kWaitFailed;
  }
  lastError_ = 0;
  // OpenProcess stores handles only for ids it has found in processes_, which is what at() relies
  // on.
  const std::uint64_t endsAt = processes_.at(found->second).endsAtMs;
  // Returning here for a program that has ended also keeps the subtraction below from wrapping
  // around.
  if (endsAt <= nowMs_) return win::kWaitObject0;
  // An INFINITE wait on a program that never ends would hang a real thread; here it
  // times out after the nominal period so that a faulty test fails instead of hanging.
  if (milliseconds != win::kInfinite && endsAt - nowMs_ > milliseconds) {
    nowMs_ += milliseconds;
    return win::kWaitTimeout;
  }
  if (endsAt == kNever) {
    nowMs_ += milliseconds;
    return win::kWaitTimeout;
  }
  // The end lies within the wait, so the clock jumps straight to it. With the clock at 1000 and
  // the end at 1500, a wait of 200 times out at 1200, but one of 500 succeeds at 1500.
  nowMs_ = endsAt;
  return win::kWaitObject0;
}

std::int32_t FakeHost::CloseHandle(ProcessHandle handle) {
  const bool known = handles_.count(handle) != 0;
  const std::optional<Fault> fault = Enter(Call::kCloseHandle, known);
  // A failed close has let the handle go all the same: the caller cannot do more than
  // call it.
  if (known) {
    handles_.erase(handle);
    ++handlesClosed_;
  }
  if (fault) {
    lastError_ = fault->lastError;
    return 0;
  }
  lastError_ = known ? 0 : win::kErrorInvalidHandle;
  return known ? 1 : 0;
}

// On failure returns 0 and leaves the caller's exitCode untouched; the query was recorded
// beforehand either way.
std::int32_t FakeHost::GetExitCodeProcess(ProcessHandle handle, std::uint32_t& exitCode) {
  exitCodeQueries_.push_back(ExitCodeQuery{handle});
  ExitCodeQuery& query = exitCodeQueries_.back();
  const auto found = handles_.find(handle);
  if (const std::optional<Fault> fault =
          Enter(Call::kGetExitCodeProcess, found != handles_.end())) {
    lastError_ = fault->lastError;
    if (fault->way != Fault::Way::kOddResult) return 0;
    // An odd result is a call that succeeds but reports the scripted value as the exit code.
    query = {handle, 1, fault->result};
  } else if (found == handles_.end()) {
    lastError_ = win::kErrorInvalidHandle;
    return 0;
  } else {
    lastError_ = 0;
    const Process& process = processes_.at(found->second);
    query = {handle, 1, process.endsAtMs <= nowMs_ ? process.exitCode : win::kStillActive};
  }
  exitCode = query.exitCode;
  return query.answer;
}

// ---- Host: forms run time.

std::int64_t FakeHost::LaunchProgram(const Text& commandLine) {
  // Refused as the real backend refuses it, before any scripted launch is served.
  if (commandLine.size() > win::kMaxCommandLineLength) {
    lastError_ = win::kErrorFilenameExcedRange;
    // The refused launch is listed with id 0, and the scripted launches stay queued for the next
    // call.
    launches_.push_back(LaunchMade{commandLine, 0});
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  Launch launch;
  if (!launchQueue_.empty()) {
    launch = std::move(launchQueue_.front());
    // Taken off before Enter, so a launch that fails uses up its script too.
    launchQueue_.pop_front();
  }
  lastError_ = launch.lastError;
  // A scripted failure is handed to Enter as a fault, so it takes the same path as the other
  // faults. An error takes precedence over givesZeroId.
  std::optional<QueuedFault> launchFailure;
  if (launch.error) {
    launchFailure = QueuedFault{.fault = Fault{.way = Fault::Way::kRuntimeError,
                                               .lastError = launch.lastError,
                                               .errorNumber = launch.error->Number()},
                                .error = launch.error};
  } else if (launch.givesZeroId) {
    launchFailure = QueuedFault{.fault = FailureWith(launch.lastError)};
  }
  try {
    if (const std::optional<Fault> fault =
            Enter(Call::kLaunchProgram, !launchFailure.has_value(), launchFailure)) {
      // A failure gives id 0; an odd result is an id that names no started program.
      launches_.push_back(LaunchMade{commandLine, 0});
      return FaultAnswer<std::int64_t>(*fault, 0);
    }
  } catch (...) {
    launches_.push_back(LaunchMade{commandLine, 0});
    throw;
  }
  std::int64_t processId = launch.processId;
  // Id 0 in the script asks for a generated one. The loop skips ids already taken, perhaps by a
  // script: with the counter at 1000 and 1000 in use, the program gets 1004 and the counter moves
  // to 1008.
  if (processId == 0) {
    while (processes_.count(nextProcessId_) != 0) nextProcessId_ += 4;
    processId = nextProcessId_;
    nextProcessId_ += 4;
  }
  // A lifetime of 300 started at 200 ends at 500; a lifetime of 0 has ended as soon as the launch
  // returns.
  const std::uint64_t endsAt =
      launch.lifetimeMs == win::kInfinite ? kNever : nowMs_ + launch.lifetimeMs;
  processes_[processId] = Process{endsAt, launch.exitCode};
  launches_.push_back(LaunchMade{commandLine, processId});
  return processId;
}

}  // namespace host::fake
