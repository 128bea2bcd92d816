/*
 * Watches one started process, or its whole job, and serves its pipes from the same wait. The
 * constructor starts the first transfers; Wait then goes round the program's end and the pipes'
 * events until both are finished, a message comes or time runs out. Wait, Ended and End share
 * ended_, which ExitCode also relies on. Finish comes last, because it stops the transfers and
 * moves the captured bytes out.
 */
#include "run/win32/Win32Program.h"

#include <utility>

#include "host/win32/QueueWait.h"

namespace runheld::win32 {
namespace {

// How long an end may take to land before it counts as failed: the system ends
// processes at once, so only a process it cannot end (a kernel wait that will not give
// up) lasts this long.
constexpr DWORD kEndLandsWithin = 10000;
// ExitCode then reports 1, which looks the same as a program that ended with 1 by itself.
constexpr DWORD kExitCodeOfAnEnd = 1;

}  // namespace

// Without a job waitForTree_ becomes false, so that Waitable never asks a null tree_.
Win32Program::Win32Program(host::win32::UniqueHandle process, DWORD processId,
                           std::unique_ptr<host::win32::ProcessTree> tree, bool waitForTree,
                           std::vector<PipeTransfer> transfers, int outputTransfer,
                           int errorTransfer)
    : process_(std::move(process)),
      processId_(processId),
      tree_(std::move(tree)),
      waitForTree_(waitForTree && tree_ != nullptr),
      transfers_(std::move(transfers)),
      outputTransfer_(outputTransfer),
      errorTransfer_(errorTransfer) {
  for (PipeTransfer& transfer : transfers_) transfer.Serve();
}

// The transfers stop (and wait for their cancels) before the pipes and events go.
Win32Program::~Win32Program() {
  for (PipeTransfer& transfer : transfers_) transfer.Stop();
}

bool Win32Program::TransfersDone() const {
  for (const PipeTransfer& transfer : transfers_) {
    if (!transfer.Done()) return false;
  }
  return true;
}

void Win32Program::StopWriters() {
  for (int i = 0; i < static_cast<int>(transfers_.size()); ++i) {
    // What is neither output nor error feeds the program. A negative index, for a stream not
    // captured, matches no transfer.
    if (i != outputTransfer_ && i != errorTransfer_) transfers_[i].Stop();
  }
}

// The time limit covers the whole call, not each round: with 100 ms given and 30 gone, the next
// wait gets 70. Once nothing is left it still polls with 0, so an event already signalled is
// served before kElapsed.
detail::WaitEnd Win32Program::Wait(std::uint32_t milliseconds, bool wakeOnMessages, bool newOnly) {
  const ULONGLONG start = ::GetTickCount64();
  for (;;) {
    // One slot for the program's end and three for transfers, so the constructor must be given no
    // more than three.
    HANDLE handles[4];
    PipeTransfer* served[4] = {};
    DWORD count = 0;
    if (!ended_) handles[count++] = Waitable();
    for (PipeTransfer& transfer : transfers_) {
      if (transfer.Done()) continue;
      served[count] = &transfer;
      handles[count++] = transfer.Event();
    }
    // The program's end alone is not enough: a child that inherited its output can hold the pipe
    // open, and the loop goes on reading.
    if (count == 0) return detail::WaitEnd::kEnded;
    const ULONGLONG elapsed = ::GetTickCount64() - start;
    const DWORD left = elapsed >= milliseconds ? 0 : static_cast<DWORD>(milliseconds - elapsed);
    const DWORD result = wakeOnMessages ? host::win32::WaitOrMessage(count, handles, left, newOnly)
                                        : ::WaitForMultipleObjects(count, handles, FALSE, left);
    if (result == WAIT_TIMEOUT) return detail::WaitEnd::kElapsed;
    // With two handles, 0 and 1 are their indexes and 2 is a message; anything higher, WAIT_FAILED
    // included, is a failure.
    if (result == WAIT_OBJECT_0 + count) return detail::WaitEnd::kMessage;
    if (result >= WAIT_OBJECT_0 + count) return detail::WaitEnd::kFailed;
    const DWORD index = result - WAIT_OBJECT_0;
    if (served[index] != nullptr) {
      served[index]->Serve();
    } else {
      // This takes the handle out of the next round; it stays signalled and, being first, would
      // win every later wait over the pipes.
      ended_ = true;
      StopWriters();
    }
  }
}

bool Win32Program::Ended() {
  if (!ended_ && ::WaitForSingleObject(Waitable(), 0) == WAIT_OBJECT_0) ended_ = true;
  return ended_;
}

bool Win32Program::End(bool tree) {
  if (tree && tree_ != nullptr) {
    if (!tree_->End(kExitCodeOfAnEnd)) return false;
    if (::WaitForSingleObject(tree_->Ended(), kEndLandsWithin) != WAIT_OBJECT_0) {
      ::SetLastError(WAIT_TIMEOUT);
      return false;
    }
  } else if (!::TerminateProcess(process_.get(), kExitCodeOfAnEnd)) {
    // The system refuses to end a process that has just ended by itself.
    const DWORD error = ::GetLastError();
    if (::WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) {
      ::SetLastError(error);
      return false;
    }
  }
  if (::WaitForSingleObject(process_.get(), kEndLandsWithin) != WAIT_OBJECT_0) {
    ::SetLastError(WAIT_TIMEOUT);
    return false;
  }
  // If only the process was ended while the job is what counts, its children may still run: the
  // call succeeds, but ended_ stays false.
  ended_ = !waitForTree_ || ::WaitForSingleObject(Waitable(), 0) == WAIT_OBJECT_0;
  return true;
}

// The wait comes first because GetExitCodeProcess also succeeds for a running process, with
// STILL_ACTIVE (259) as the code.
std::optional<std::uint32_t> Win32Program::ExitCode() {
  DWORD code = 0;
  // A tree that has ended holds the program's end too.
  if ((!ended_ && ::WaitForSingleObject(process_.get(), 0) != WAIT_OBJECT_0) ||
      !::GetExitCodeProcess(process_.get(), &code)) {
    return std::nullopt;
  }
  return code;
}

void Win32Program::Finish(std::string& output, std::string& error) {
  for (PipeTransfer& transfer : transfers_) transfer.Stop();
  if (outputTransfer_ >= 0) output = std::move(transfers_[outputTransfer_].Taken());
  if (errorTransfer_ >= 0) error = std::move(transfers_[errorTransfer_].Taken());
}

}  // namespace runheld::win32
