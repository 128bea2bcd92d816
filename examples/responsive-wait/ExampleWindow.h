// The example's window: a counter that its own 100 ms timer advances, and a status
// line that the enhanced unit writes into. The timer's ticks arrive only while some
// loop dispatches messages, so the count a wait added shows that the unit kept the
// window responsive.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

class ExampleWindow {
 public:
  struct Callbacks {
    // Runs from the message loop, as a button's click handler would, and gives the
    // program's exit code. The units pump messages inside it, so everything else
    // below runs nested in it.
    std::function<int(ExampleWindow&)> onRun;
    // The user closed the window while onRun was still waiting.
    std::function<void()> onCloseWhileRunning;
  };

  ExampleWindow(HINSTANCE instance, Callbacks callbacks);
  ~ExampleWindow();
  ExampleWindow(const ExampleWindow&) = delete;
  ExampleWindow& operator=(const ExampleWindow&) = delete;

  bool IsCreated() const { return window_ != nullptr; }
  // Posts the request that starts onRun once the message loop runs.
  void PostRun();

  unsigned Ticks() const { return ticks_; }
  bool CloseRequested() const { return closeRequested_; }
  HWND StatusLine() const { return statusLine_; }
  std::wstring StatusText() const;
  void SetStatusText(const std::wstring& text);

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  void Run();

  HINSTANCE instance_;
  Callbacks callbacks_;
  HWND window_ = nullptr;
  HWND tickLabel_ = nullptr;
  HWND statusLine_ = nullptr;
  UINT_PTR tickTimer_ = 0;
  unsigned ticks_ = 0;
  bool running_ = false;
  bool closeRequested_ = false;
  int exitCode_ = 0;
};
