// What the dialog installed the Win32 host for, checked from the dialog's own timer while
// the enhanced unit waits (its ticks then come from the unit's event pump, or from a
// box's own loop):
// - Tab still moves the focus from one button to the next: the host's message filter
//   is IsDialogMessageW for the dialog, as the dialog manager's own loop would be;
// - a box shown through the host during the wait (the "About" button's) is owned by the
//   dialog, which takes no input until it is answered, and carries the program's title;
// - the status line, handed to the unit as a control, shows a status text.
// The check answers the box itself.
#pragma once

#include <windows.h>

#include <string>

class DuringTheWait {
 public:
  DuringTheWait(HWND dialog, std::wstring appTitle, std::wstring statusText);

  // Right before the unit is called: the next ticks run the checks.
  void Start();
  // From every tick of the dialog's timer.
  void OnTick();
  // After the unit has returned: empty when every check ran and held, otherwise what
  // went wrong.
  std::wstring Problems() const;

 private:
  enum class Step { kIdle, kPressTab, kExpectFocusMoved, kExpectBox, kDone };
  void InspectAndAnswer(HWND box);
  static BOOL CALLBACK FindBox(HWND window, LPARAM found);

  HWND dialog_;
  std::wstring appTitle_;
  std::wstring statusText_;  // one of the texts the unit rotates
  Step step_ = Step::kIdle;
  bool focusMoved_ = false;
  bool statusTextSeen_ = false;
  HWND boxOwner_ = nullptr;
  bool dialogTookInput_ = false;
  std::wstring boxTitle_;
};
