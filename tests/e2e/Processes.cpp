/*
 * Starts programs under an owning handle and looks up, watches or ends other processes by id.
 * OwnedProcess keeps its handle from start to destruction, so its waits and exit code refer to
 * that one process even after it has ended. The free functions work from a process listing or open
 * a handle for the length of one call. Both ways of killing wait for the end, because
 * TerminateProcess returns before the process is gone.
 */
#include "Processes.h"

#include "Report.h"

namespace e2e {
namespace {

host::win32::UniqueFileHandle OpenNul() {
  // The TRUE makes the handle inheritable; without it the started program could not use it.
  SECURITY_ATTRIBUTES inheritable{sizeof(SECURITY_ATTRIBUTES), nullptr, TRUE};
  return host::win32::UniqueFileHandle(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                                     FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                     &inheritable, OPEN_EXISTING, 0, nullptr));
}

bool SameExe(const ProcessEntry& entry, const wchar_t* exeName) {
  return ::lstrcmpiW(entry.exeName.c_str(), exeName) == 0;
}

}  // namespace

OwnedProcess OwnedProcess::Start(const std::wstring& program, const std::wstring& arguments) {
  std::wstring commandLine = L"\"" + program + L"\"";
  // The arguments are appended as they are, so a caller must quote those that contain spaces.
  if (!arguments.empty()) commandLine += L" " + arguments;
  const host::win32::UniqueFileHandle nul = OpenNul();
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  // Without NUL the program gets no std handles at all, rather than a bogus one.
  startup.hStdInput = startup.hStdOutput = startup.hStdError = nul ? nul.get() : nullptr;
  host::win32::UniqueProcessInformation started;
  // CreateProcessW may write into the command line, hence the mutable buffer. Handle inheritance
  // must be TRUE for the NUL handle to reach the program; the local copy can close afterwards.
  if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, DETACHED_PROCESS,
                        nullptr, nullptr, &startup, started.put())) {
    Fail(L"could not start " + program + L" (error " + std::to_wstring(::GetLastError()) + L")");
  }
  const DWORD id = started.get().dwProcessId;
  return OwnedProcess(started.TakeProcess(), id);
}

OwnedProcess::~OwnedProcess() {
  // An object without a handle, such as one moved from, has nothing to end.
  if (process_ && !HasEnded()) Kill();
}

bool OwnedProcess::HasEnded() const { return WaitEnded(0); }

bool OwnedProcess::WaitEnded(DWORD timeoutMs) const {
  // A timeout and a failed wait both count as not ended.
  return ::WaitForSingleObject(process_.get(), timeoutMs) == WAIT_OBJECT_0;
}

std::optional<DWORD> OwnedProcess::ExitCode() const {
  DWORD code = 0;
  // HasEnded comes first because GetExitCodeProcess also succeeds on a running process, giving
  // STILL_ACTIVE as the code.
  if (!HasEnded() || !::GetExitCodeProcess(process_.get(), &code)) return std::nullopt;
  return code;
}

void OwnedProcess::Kill() const {
  ::TerminateProcess(process_.get(), 1);
  WaitEnded(10000);
}

std::vector<ProcessEntry> ChildProcesses(DWORD parentId, const wchar_t* exeName) {
  std::vector<ProcessEntry> children;
  for (const ProcessEntry& entry : win32_test::ListedProcesses()) {
    if (entry.parentId == parentId && (exeName == nullptr || SameExe(entry, exeName))) {
      children.push_back(entry);
    }
  }
  return children;
}

std::vector<ProcessEntry> OrphanProcesses(const wchar_t* exeName) {
  // One listing serves both loops, so a parent is looked for among the processes that existed at
  // the same moment as its child.
  const std::vector<ProcessEntry> all = win32_test::ListedProcesses();
  std::vector<ProcessEntry> orphans;
  for (const ProcessEntry& entry : all) {
    if (!SameExe(entry, exeName)) continue;
    bool parentRuns = false;
    for (const ProcessEntry& other : all) parentRuns = parentRuns || other.id == entry.parentId;
    if (!parentRuns) orphans.push_back(entry);
  }
  return orphans;
}

bool IsProcessRunning(DWORD processId) {
  host::win32::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
  // Opening is not proof enough: an ended process can still be opened while somebody holds a
  // handle to it. A timeout of the zero wait shows that it runs.
  return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

void KillProcess(DWORD processId) {
  host::win32::UniqueHandle process(
      ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, processId));
  // A process that has already gone, or cannot be opened, is passed over silently.
  if (!process) return;
  ::TerminateProcess(process.get(), 1);
  ::WaitForSingleObject(process.get(), 10000);
}

std::wstring WindowsPathOf(const std::wstring& path) {
  // Paths that do not start with a slash pass unchanged; /home/a/b becomes Z:\home\a\b.
  if (path.empty() || path[0] != L'/') return path;
  std::wstring windowsPath = L"Z:" + path;
  for (wchar_t& c : windowsPath) {
    if (c == L'/') c = L'\\';
  }
  return windowsPath;
}

}  // namespace e2e
