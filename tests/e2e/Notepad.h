// Wine's Notepad as the program under test starts it: found as a child process of that
// program, closed through its window as a user closes it.
#pragma once

#include <windows.h>

#include <vector>

namespace e2e {

// The Notepads that `launcherId` started and that still run, in no particular order.
std::vector<DWORD> RunningNotepads(DWORD launcherId);

// Notepad's main window (class "Notepad"), or null while it has none on the screen.
HWND NotepadWindowOf(DWORD notepadId);

// Waits for its window, closes it (nothing was typed, so it ends at once) and waits
// until the process has ended.
void CloseNotepad(DWORD notepadId);

// A user moves the Notepads aside (and below) to watch `form` and reach its title bar,
// once each has finished starting.
void MoveNotepadsBeside(const std::vector<DWORD>& notepads, HWND form);

// Clean-up: ends every Notepad that `launcherId` started, politely first.
void EndNotepads(DWORD launcherId);

}  // namespace e2e
