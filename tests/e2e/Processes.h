// Programs the driver starts, and the programs those start in turn (Notepad). Whatever
// the driver started is ended when the scenario ends, however it ends.
#pragma once

#include <windows.h>

#include <optional>
#include <string>
#include <vector>

#include "host/win32/UniqueHandle.h"
#include "tests/win32support/ProcessList.h"

namespace e2e {

class OwnedProcess {
 public:
  // Starts `program` with `arguments`; std handles go to NUL, so nothing the program
  // starts holds on to the caller's pipes (ctest waits for those to close).
  static OwnedProcess Start(const std::wstring& program, const std::wstring& arguments);

  OwnedProcess(OwnedProcess&&) = default;
  OwnedProcess& operator=(OwnedProcess&&) = default;
  // Ends the program if it still runs.
  ~OwnedProcess();

  DWORD Id() const { return id_; }
  bool HasEnded() const;
  bool WaitEnded(DWORD timeoutMs) const;
  std::optional<DWORD> ExitCode() const;
  void Kill() const;

 private:
  OwnedProcess(host::win32::UniqueHandle process, DWORD id)
      : process_(std::move(process)), id_(id) {}
  host::win32::UniqueHandle process_;
  DWORD id_ = 0;
};

using ProcessEntry = win32_test::ListedProcess;

// The processes that `parentId` started and that still exist, optionally only those
// of one executable (compared without case).
std::vector<ProcessEntry> ChildProcesses(DWORD parentId, const wchar_t* exeName = nullptr);

// Processes of `exeName` whose parent no longer runs.
std::vector<ProcessEntry> OrphanProcesses(const wchar_t* exeName);

bool IsProcessRunning(DWORD processId);
void KillProcess(DWORD processId);

// CMake and the scripts hand the driver Unix paths; Wine shows the Unix root as Z:.
std::wstring WindowsPathOf(const std::wstring& path);

}  // namespace e2e
