// What the example installed the Win32 host for, checked from the window's own timer
// while a unit waits (the ticks then come from the unit's event pump, or from the box's
// own loop):
// - Tab still moves the focus from one button to the other: the host's message filter
//   hands the key to the window's dialog navigation, as the program's own loop does;
// - a box shown through the host during the wait (the "About" button's) is owned by the
//   window, which takes no input until it is answered, and carries the program's title.
// The check answers the box itself.
#pragma once

#include <windows.h>

#include <string>

#include "ExampleWindow.h"

class WaitChecks {
 public:
  WaitChecks(ExampleWindow& window, std::wstring appTitle);

  // Right before the unit is called: the next ticks run the checks.
  void Start();
  // From every tick of the window's timer.
  void OnTick();
  // After the unit has returned: empty when every check ran and held, otherwise what
  // went wrong.
  std::wstring Problems() const;

 private:
  enum class Step { Idle, PressTab, ExpectFocusMoved, ExpectBox, Done };
  void InspectAndAnswer(HWND box);
  static BOOL CALLBACK FindBox(HWND window, LPARAM found);

  ExampleWindow& window_;
  std::wstring appTitle_;
  Step step_ = Step::Idle;
  bool focusMoved_ = false;
  HWND boxOwner_ = nullptr;
  bool ownerTookInput_ = false;
  std::wstring boxTitle_;
};
