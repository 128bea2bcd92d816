#include "Notepad.h"

#include "Processes.h"
#include "Report.h"
#include "Waiting.h"
#include "WindowFinding.h"

namespace e2e {
namespace {

constexpr DWORD kPoliteCloseMs = 3000;

}  // namespace

std::vector<DWORD> RunningNotepads(DWORD launcherId) {
  std::vector<DWORD> notepads;
  for (const ProcessEntry& child : ChildProcesses(launcherId, L"notepad.exe")) {
    notepads.push_back(child.id);
  }
  return notepads;
}

HWND NotepadWindowOf(DWORD notepadId) {
  std::vector<HWND> windows = TopLevelWindows({.processId = notepadId, .className = L"Notepad"});
  return windows.empty() ? nullptr : windows.front();
}

void CloseNotepad(DWORD notepadId) {
  HWND window = nullptr;
  WaitFor(L"Notepad's window", [&] { return (window = NotepadWindowOf(notepadId)) != nullptr; });
  ::PostMessageW(window, WM_CLOSE, 0, 0);
  WaitFor(L"Notepad to end", [&] { return !IsProcessRunning(notepadId); });
}

namespace {

bool HasEnded(HANDLE process) { return ::WaitForSingleObject(process, 0) == WAIT_OBJECT_0; }

// A Notepad whose window exists may still be starting: it shows and activates its
// window afterwards, taking the front (and the mouse's target) from whatever the user
// brought there meanwhile. Once it waits for input, it has done so. One that the
// scenario closed earlier is not waited for: its process object outlives it while the
// program holds a handle, and a wait for input of a process that has ended fails.
void WaitUntilStarted(DWORD notepad) {
  const host::win32::UniqueHandle process(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, notepad));
  if (!process || HasEnded(process.get())) return;
  const DWORD idle = ::WaitForInputIdle(process.get(), kPatienceMs);
  const DWORD error = ::GetLastError();
  if (HasEnded(process.get())) return;
  Check(idle != WAIT_FAILED, L"Notepad " + std::to_wstring(notepad) +
                                 L" is running, but the system cannot tell when it has "
                                 L"finished starting (error " +
                                 std::to_wstring(error) + L")");
  WaitFor(L"Notepad's window on the screen", [&] {
    const HWND window = NotepadWindowOf(notepad);
    return window != nullptr && ::IsWindowVisible(window);
  });
}

}  // namespace

void MoveNotepadsBeside(const std::vector<DWORD>& notepads, HWND form) {
  RECT formPlace{};
  ::GetWindowRect(form, &formPlace);
  for (DWORD notepad : notepads) {
    WaitUntilStarted(notepad);
    if (HWND window = NotepadWindowOf(notepad)) {
      ::SetWindowPos(window, HWND_BOTTOM, formPlace.right + 20, formPlace.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

void EndNotepads(DWORD launcherId) {
  for (DWORD notepad : RunningNotepads(launcherId)) {
    if (HWND window = NotepadWindowOf(notepad)) ::PostMessageW(window, WM_CLOSE, 0, 0);
    if (!PollUntil([&] { return !IsProcessRunning(notepad); }, kPoliteCloseMs)) {
      KillProcess(notepad);
    }
  }
}

}  // namespace e2e
