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

}  // namespace e2e
