// A window with a counter that a timer moves four times a second: it moves only while
// something handles the window's messages.
#pragma once

#include <windows.h>

class CounterWindow {
 public:
  CounterWindow();
  ~CounterWindow();
  CounterWindow(const CounterWindow&) = delete;
  CounterWindow& operator=(const CounterWindow&) = delete;

  HWND Handle() const { return window_; }
  int Ticks() const { return ticks_; }
  void Say(const wchar_t* text) const { ::SetWindowTextW(label_, text); }

 private:
  static LRESULT CALLBACK Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

  HWND window_ = nullptr;
  HWND label_ = nullptr;
  int ticks_ = 0;
};
