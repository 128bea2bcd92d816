/*
 * Builds a whole key stroke, presses and releases, and hands it to SendInput in one call, so no
 * other input can slip in between; a partly taken stroke fails the scenario.
 */
#include "Keyboard.h"

#include "Report.h"

namespace e2e {

void PressKey(WORD virtualKey) {
  INPUT press[2] = {};
  press[0].type = press[1].type = INPUT_KEYBOARD;
  press[0].ki.wVk = press[1].ki.wVk = virtualKey;
  press[1].ki.dwFlags = KEYEVENTF_KEYUP;
  Check(::SendInput(2, press, sizeof(INPUT)) == 2, L"the key press was not taken");
}

void PressAltKey(WORD virtualKey) {
  INPUT press[4] = {};
  const WORD keys[4] = {VK_MENU, virtualKey, virtualKey, VK_MENU};
  for (int i = 0; i < 4; ++i) {
    press[i].type = INPUT_KEYBOARD;
    press[i].ki.wVk = keys[i];
    // Entries 0 and 1 press Alt and then the key; 2 and 3 release the key and then Alt.
    if (i >= 2) press[i].ki.dwFlags = KEYEVENTF_KEYUP;
  }
  Check(::SendInput(4, press, sizeof(INPUT)) == 4, L"the key press was not taken");
}

}  // namespace e2e
