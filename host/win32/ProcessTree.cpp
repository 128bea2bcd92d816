#include "host/win32/ProcessTree.h"

namespace host::win32 {
namespace {

// The keys of the port's packets: the job's own reports, and the stop of the watch.
constexpr ULONG_PTR kJobKey = 1;
constexpr ULONG_PTR kStopKey = 2;

}  // namespace

std::unique_ptr<ProcessTree> ProcessTree::Hold(HANDLE suspendedProcess) {
  std::unique_ptr<ProcessTree> tree(new ProcessTree());
  tree->job_.reset(::CreateJobObjectW(nullptr, nullptr));
  if (!tree->job_) return nullptr;
  // A member that starts a child outside the job gets its way instead of a failed start.
  JOBOBJECT_EXTENDED_LIMIT_INFORMATION limits{};
  limits.BasicLimitInformation.LimitFlags = JOB_OBJECT_LIMIT_BREAKAWAY_OK;
  if (!::SetInformationJobObject(tree->job_.get(), JobObjectExtendedLimitInformation, &limits,
                                 sizeof(limits))) {
    return nullptr;
  }
  tree->port_.reset(::CreateIoCompletionPort(INVALID_HANDLE_VALUE, nullptr, 0, 1));
  if (!tree->port_) return nullptr;
  JOBOBJECT_ASSOCIATE_COMPLETION_PORT reports{};
  reports.CompletionKey = reinterpret_cast<void*>(kJobKey);
  reports.CompletionPort = tree->port_.get();
  if (!::SetInformationJobObject(tree->job_.get(), JobObjectAssociateCompletionPortInformation,
                                 &reports, sizeof(reports))) {
    return nullptr;
  }
  tree->ended_.reset(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
  if (!tree->ended_) return nullptr;
  // Assigned before the watch starts: the job's last process cannot end unseen.
  if (!::AssignProcessToJobObject(tree->job_.get(), suspendedProcess)) return nullptr;
  tree->watcher_.reset(::CreateThread(nullptr, 0, &ProcessTree::Watch, tree.get(), 0, nullptr));
  if (!tree->watcher_) return nullptr;
  return tree;
}

ProcessTree::~ProcessTree() {
  if (!watcher_) return;
  // Closing the port ends the watcher's read too, when the packet cannot be queued.
  if (!::PostQueuedCompletionStatus(port_.get(), 0, kStopKey, nullptr)) port_.reset();
  ::WaitForSingleObject(watcher_.get(), INFINITE);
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
