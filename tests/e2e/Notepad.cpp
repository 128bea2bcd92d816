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

void MoveNotepadsBeside(const std::vector<DWORD>& notepads, HWND form) {
  RECT formPlace{};
  ::GetWindowRect(form, &formPlace);
  for (DWORD notepad : notepads) {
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
