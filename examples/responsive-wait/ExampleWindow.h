// The example's window: a counter that its own 100 ms timer advances, a status line
// that the enhanced unit writes into, and two buttons that Tab moves between. The
// timer's ticks arrive only while some loop dispatches messages, so the count a wait
// added shows that the unit kept the window responsive.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

// A window's text, whole.
std::wstring WindowTextOf(HWND window);

class ExampleWindow {
 public:
  struct Callbacks {
    // Runs from the message loop, as a button's click handler would, and gives the
    // program's exit code. The units pump messages inside it, so everything else
    // below runs nested in it.
    std::function<int(ExampleWindow&)> onRun;
    // The user closed the window while onRun was still waiting.
    std::function<void()> onCloseWhileRunning;
    // The buttons' clicks.
    std::function<void()> onCancelWait;
    std::function<void()> onAbout;
    // Each tick of the window's timer, after the counter has moved.
    std::function<void()> onTick;
  };

  ExampleWindow(HINSTANCE instance, Callbacks callbacks);
  ~ExampleWindow();
  ExampleWindow(const ExampleWindow&) = delete;
  ExampleWindow& operator=(const ExampleWindow&) = delete;

  bool IsCreated() const { return window_ != nullptr; }
  // Posts the request that starts onRun once the message loop runs.
  void PostRun();
  // Tab, Shift+Tab, Enter and Space for the buttons, as in a dialog: true when the
  // message was such a key for this window and has been handled. Every loop that
  // dispatches this thread's messages asks this first, the units' pump included.
  bool TakeKeyboardNavigation(MSG& message);

  // Null once the window is gone.
  HWND Handle() const { return window_; }
  HWND CancelButton() const { return cancelButton_; }
  HWND AboutButton() const { return aboutButton_; }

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
  HWND cancelButton_ = nullptr;
  HWND aboutButton_ = nullptr;
  UINT_PTR tickTimer_ = 0;
  unsigned ticks_ = 0;
  bool running_ = false;
  bool closeRequested_ = false;
  int exitCode_ = 0;
};
