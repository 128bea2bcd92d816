// The message boxes of a program, read and answered as a user would: the title, the
// prompt, then a click on one of its buttons.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace e2e {

struct SeenMessageBox {
  HWND window = nullptr;
  std::wstring title;
  std::wstring prompt;
};

// The boxes of `processId` that are on the screen now.
std::vector<HWND> MessageBoxesOf(DWORD processId);

// On the screen with its prompt in place (a box is built hidden, then shown).
bool IsShownMessageBox(HWND box);

// The first box of `processId` to be fully shown (its prompt and buttons in place).
SeenMessageBox WaitForMessageBox(DWORD processId);

// Clicks the button with `buttonId` (IDOK, IDYES, IDNO) and waits until the box is gone.
void AnswerMessageBox(const SeenMessageBox& box, int buttonId);

const wchar_t* ButtonName(int buttonId);

}  // namespace e2e
