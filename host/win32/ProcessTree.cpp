#include "host/win32/ProcessTree.h"

namespace host::win32 {
namespace {

// The keys of the port's packets: the job's own reports, and the stop of the watch.
constexpr ULONG_PTR kJobKey = 1;
constexpr ULONG_PTR kStopKey = 2;

}  // namespace

std::unique_ptr<ProcessTree> ProcessTree::Hold(HANDLE suspendedProcess) {
  std::unique_ptr<ProcessTree> tree(new ProcessTree());
  if (!tree->Start(suspendedProcess)) tree.reset();  // the failed step's code stays
  return tree;
}

std::unique_ptr<ProcessTree> ProcessTree::HoldAndResume(const PROCESS_INFORMATION& started) {
  std::unique_ptr<ProcessTree> tree = Hold(started.hProcess);
  if (!tree || ::ResumeThread(started.hThread) == static_cast<DWORD>(-1)) {
    const DWORD error = ::GetLastError();
    tree.reset();
    ::TerminateProcess(started.hProcess, ERROR_PROCESS_ABORTED);
    ::SetLastError(error);
    return nullptr;
  }
  return tree;
}

bool ProcessTree::Start(HANDLE suspendedProcess) {
  job_.reset(::CreateJobObjectW(nullptr, nullptr));
  if (!job_) return false;
  // A member that starts a child outside the job gets its way instead of a failed start.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  if (!::SetInformationJobObject(job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits))) {
    return false;
  }
  port_.reset(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
  if (!port_) return false;
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT reports{};
  reports.CompletionKey = reinterpret_cast<void*>(kJobKey);
  reports.CompletionPort = port_.get();
  if (!::SetInformationJobObject(job_.get(), JobObjectAssociateCompletionPortInformation, &reports,
                                 sizeof(reports))) {
    return false;
  }
  ended_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!ended_) return false;
  // Assigned before the watch starts: the job's last process cannot end unseen.
  if (!::AssignProcessToJobObject(job_.get(), suspendedProcess)) return false;
  watcher_.reset(::CreateThread(nullptr, 0, &ProcessTree::Watch, this, 0, nullptr));
  return static_cast<bool>(watcher_);
}

ProcessTree::~ProcessTree() {
  if (!watcher_) return;
  // As the owners do, a tree let go after a failed step keeps that step's code.
  const DWORD error = ::GetLastError();
  // Closing the port ends the watcher's read too, when the packet cannot be queued.
  if (!::PostQueuedCompletionStatus(port_.get(), 0, kStopKey, nullptr)) port_.reset();
  ::WaitForSingleObject(watcher_.get(), INFINITE);
  ::SetLastError(error);
}

DWORD WINAPI ProcessTree::Watch(void* self) {
  auto* tree = static_cast<ProcessTree*>(self);
  for (;;) {
    DWORD report = 0;
    ULONG_PTR key = 0;
    OVERLAPPED* detail = nullptr;
    if (!::GetQueuedCompletionStatus(tree->port_.get(), &report, &key, &detail, INFINITE)) {
      return 0;
    }
    if (key == kStopKey) return 0;
    if (key == kJobKey && report == JOB_OBJECT_MSG_ACTIVE_PROCESS_ZERO) {
      ::SetEvent(tree->ended_.get());
      return 0;
    }
  }
}

}  // namespace host::win32
