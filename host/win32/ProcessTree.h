// A started program together with every process that it and its descendants start,
// held in a job object, so that a wait can last until the last of them has ended: for
// an installer, a batch file that uses `start`, or a launcher that starts the real
// program and exits.
//
// What the job does not hold ends no wait: a process started with
// CREATE_BREAKAWAY_FROM_JOB (the job allows it, so that such a start does not fail), or
// work handed to a process that already ran before (a single-instance program, a COM
// server, the shell, a Store app's broker). The job never ends a process: closing it,
// on a cancel or at the host's end, leaves every member running.
#pragma once

#include <windows.h>

#include <memory>

#include "host/win32/UniqueHandle.h"

namespace host::win32 {

class ProcessTree {
 public:
  // Puts `suspendedProcess` (started with CREATE_SUSPENDED, so that it has started
  // nothing yet) into a job of its own. Null on failure, with the system's code in
  // GetLastError.
  static std::unique_ptr<ProcessTree> Hold(HANDLE suspendedProcess);
  // Hold, then lets the process run. On failure the process, which has not run a single
  // instruction of its own, is ended: null, with the code of the step that failed in
  // GetLastError.
  static std::unique_ptr<ProcessTree> HoldAndResume(const PROCESS_INFORMATION& started);
  // Stops the watch; the processes run on.
  ~ProcessTree();
  ProcessTree(const ProcessTree&) = delete;
  ProcessTree& operator=(const ProcessTree&) = delete;

  // Signalled once no process is left in the job.
  HANDLE Ended() const { return ended_.get(); }
  // Ends every process of the job (TerminateJobObject); false with the system's code in
  // GetLastError. Ended() follows once the last has gone.
  bool End(UINT exitCode) const { return ::TerminateJobObject(job_.get(), exitCode) != FALSE; }

 private:
  ProcessTree() = default;
  bool Start(HANDLE suspendedProcess);  // false with the system's code in GetLastError
  static DWORD WINAPI Watch(void* tree);

  UniqueHandle job_;
  UniqueHandle port_;  // the job reports to it; the watcher reads it
  UniqueHandle ended_;
  UniqueHandle watcher_;
};

}  // namespace host::win32
