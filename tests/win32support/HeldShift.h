// Shift held down while it lives, as dialog navigation reads it (GetKeyState).
#pragma once

#include <windows.h>

namespace win32_test {

class HeldShift {
 public:
  // With `held` false it changes nothing, for a table whose rows press Shift or not.
  explicit HeldShift(bool held = true) : held_(held) {
    if (held_) Set(0x80);
  }
  ~HeldShift() {
    if (held_) Set(0);
  }
  HeldShift(const HeldShift&) = delete;
  HeldShift& operator=(const HeldShift&) = delete;

 private:
  static void Set(BYTE state) {
    BYTE keys[256] = {};
    ::GetKeyboardState(keys);
    keys[VK_SHIFT] = state;
    ::SetKeyboardState(keys);
  }
  bool held_;
};

}  // namespace win32_test
