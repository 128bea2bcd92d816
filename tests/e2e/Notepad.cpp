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

// A Notepad whose window exists may still be starting: it shows and activates its
// window afterwards, taking the front (and the mouse's target) from whatever the user
// brought there meanwhile. Once it waits for input, it has done so.
void WaitUntilStarted(DWORD notepad) {
  const host::win32::UniqueHandle process(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_INFORMATION, FALSE, notepad));
  if (!process) return;  // ended already
  Check(::WaitForInputIdle(process.get(), kPatienceMs) != WAIT_FAILED,
        L"Notepad's start cannot be waited for");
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
