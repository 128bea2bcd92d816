/*
 * Shows a plain top-level window with a tick counter, a status line and two buttons, and hands its
 * events to callbacks. The constructor registers the class and creates the window; PostRun then
 * queues the run, which executes inside the window procedure and blocks there until onRun returns.
 * Ticks, clicks and close requests that arrive meanwhile are handled by nested calls, provided
 * that onRun pumps messages. When the run ends, the window is destroyed and its exit code is
 * posted with the quit message.
 */
#include "ExampleWindow.h"

#include <utility>

namespace {

constexpr wchar_t kClassName[] = L"RunheldResponsiveWait";
constexpr UINT kRunMessage = WM_APP + 1;
constexpr UINT_PTR kTickTimerId = 1;
constexpr UINT kTickMilliseconds = 100;

// Fails when the class name is already registered for this module, so a second ExampleWindow made
// while the first exists ends up without a window.
bool RegisterWindowClass(HINSTANCE instance, WNDPROC windowProc) {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof windowClass;
  windowClass.lpfnWndProc = windowProc;
  windowClass.hInstance = instance;
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  // A class background given as a system colour has to be the colour index plus one.
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
  windowClass.lpszClassName = kClassName;
  return ::RegisterClassExW(&windowClass) != 0;
}

HWND CreateChild(HWND parent, HINSTANCE instance, const wchar_t* className, const wchar_t* text,
                 DWORD style, RECT place) {
  // The last two RECT fields serve as width and height, not as edges: a label's {12, top, 396,
  // height} spans x from 12 to 408.
  HWND child =
      ::CreateWindowExW(0, className, text, WS_CHILD | WS_VISIBLE | style, place.left, place.top,
                        place.right, place.bottom, parent, nullptr, instance, nullptr);
  if (child != nullptr) {
    ::SendMessageW(child, WM_SETFONT, reinterpret_cast<WPARAM>(::GetStockObject(DEFAULT_GUI_FONT)),
                   FALSE);
  }
  return child;
}

HWND CreateLabel(HWND parent, HINSTANCE instance, const wchar_t* text, int top, int height) {
  return CreateChild(parent, instance, L"STATIC", text, 0, {12, top, 396, height});
}

// Created in tab order: Tab goes from the first to the second.
HWND CreateButton(HWND parent, HINSTANCE instance, const wchar_t* text, int left) {
  return CreateChild(parent, instance, L"BUTTON", text, WS_TABSTOP | BS_PUSHBUTTON,
                     {left, 108, 120, 26});
}

}  // namespace

ExampleWindow::ExampleWindow(HINSTANCE instance, Callbacks callbacks)
    : instance_(instance), callbacks_(std::move(callbacks)) {
  if (!RegisterWindowClass(instance_, &WindowProc)) return;
  // window_ is set at WM_NCCREATE, and cleared again should creation fail.
  ::CreateWindowExW(0, kClassName, L"Runheld units: a window that stays responsive",
                    WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_MINIMIZEBOX, CW_USEDEFAULT,
                    CW_USEDEFAULT, 440, 190, nullptr, nullptr, instance_, this);
  // After a failed registration or creation the object still exists but has no window;
  // TakeKeyboardNavigation then returns false.
  if (window_ == nullptr) return;
  ::ShowWindow(window_, SW_SHOWNORMAL);
  ::UpdateWindow(window_);
  ::SetFocus(cancelButton_);
}

ExampleWindow::~ExampleWindow() {
  // The window goes first, because a class cannot be unregistered while a window of it exists.
  if (window_ != nullptr) ::DestroyWindow(window_);
  ::UnregisterClassW(kClassName, instance_);
}

// Posting lets the caller reach its message loop before the run begins.
void ExampleWindow::PostRun() { ::PostMessageW(window_, kRunMessage, 0, 0); }

bool ExampleWindow::TakeKeyboardNavigation(MSG& message) {
  // True means that the message was already dispatched as dialog input, so the caller must not
  // dispatch it again.
  return window_ != nullptr && ::IsDialogMessageW(window_, &message) != FALSE;
}

std::wstring WindowTextOf(HWND window) {
  // One element more than the reported length leaves room for the terminating null; the resize
  // then drops it and anything unused.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(static_cast<std::size_t>(
      ::GetWindowTextW(window, text.data(), static_cast<int>(text.size()))));
  return text;
}

std::wstring ExampleWindow::StatusText() const { return WindowTextOf(statusLine_); }

void ExampleWindow::SetStatusText(const std::wstring& text) {
  ::SetWindowTextW(statusLine_, text.c_str());
}

LRESULT CALLBACK ExampleWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                           LPARAM lParam) {
  // This message brings the pointer passed to CreateWindowExW. Storing it here lets WM_CREATE
  // already reach HandleMessage; earlier messages get the default handling.
  if (message == WM_NCCREATE) {
    auto* self =
        static_cast<ExampleWindow*>(reinterpret_cast<const CREATESTRUCTW*>(lParam)->lpCreateParams);
    self->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(self));
  }
  auto* self = reinterpret_cast<ExampleWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (self == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  // No exception may unwind through the system's frames above us.
  try {
    return self->HandleMessage(message, wParam, lParam);
  } catch (...) {
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
}

LRESULT ExampleWindow::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  // A copy, because WM_NCDESTROY clears window_ and the default procedure at the end still needs
  // the handle.
  HWND window = window_;
  switch (message) {
    case WM_CREATE:
      tickLabel_ = CreateLabel(window, instance_, L"Timer ticks: 0", 12, 20);
      statusLine_ = CreateLabel(window, instance_, L"", 40, 60);
      cancelButton_ = CreateButton(window, instance_, L"Cancel the wait", 12);
      aboutButton_ = CreateButton(window, instance_, L"About", 144);
      tickTimer_ = ::SetTimer(window, kTickTimerId, kTickMilliseconds, nullptr);
      // Returning -1 makes CreateWindowExW destroy the window and fail, so a missing control or
      // timer leaves no half-built window behind.
      return tickLabel_ != nullptr && statusLine_ != nullptr && cancelButton_ != nullptr &&
                     aboutButton_ != nullptr && tickTimer_ != 0
                 ? 0
                 : -1;
    case WM_TIMER:
      if (wParam != kTickTimerId) break;
      ++ticks_;
      ::SetWindowTextW(tickLabel_, (L"Timer ticks: " + std::to_wstring(ticks_)).c_str());
      if (callbacks_.onTick) callbacks_.onTick();
      return 0;
    case WM_COMMAND:
      // The sender is told by its window handle, since the buttons are created without ids of
      // their own.
      if (HIWORD(wParam) == BN_CLICKED) {
        const auto from = reinterpret_cast<HWND>(lParam);
        const std::function<void()>* onClick = from == cancelButton_  ? &callbacks_.onCancelWait
                                               : from == aboutButton_ ? &callbacks_.onAbout
                                                                      : nullptr;
        if (onClick != nullptr && *onClick) (*onClick)();
        return 0;
      }
      break;
    case kRunMessage:
      Run();
      return 0;
    case WM_CLOSE:
      // Destroying the window under a waiting unit would pull the status line away from
      // it: end the wait instead (the launched program keeps running), and close once
      // the run has returned.
      if (running_) {
        closeRequested_ = true;
        if (callbacks_.onCloseWhileRunning) callbacks_.onCloseWhileRunning();
        return 0;
      }
      ::DestroyWindow(window);
      return 0;
    case WM_DESTROY:
      // The timer id is zero when SetTimer failed during creation, and there is then nothing to
      // stop.
      if (tickTimer_ != 0) ::KillTimer(window, tickTimer_);
      tickTimer_ = 0;
      ::PostQuitMessage(exitCode_);
      return 0;
    case WM_NCDESTROY:
      ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
      // The last message a window gets. Clearing the handles keeps the destructor from destroying
      // the window a second time.
      window_ = tickLabel_ = statusLine_ = cancelButton_ = aboutButton_ = nullptr;
      break;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// Runs the callback to its end and then closes the window, whatever the outcome.
void ExampleWindow::Run() {
  running_ = true;
  // Holds if the callback is empty or throws. The final value must be in place before
  // DestroyWindow, whose WM_DESTROY passes it to PostQuitMessage.
  exitCode_ = 1;
  try {
    if (callbacks_.onRun) exitCode_ = callbacks_.onRun(*this);
  } catch (...) {
    SetStatusText(L"The run ended with an unexpected error.");
  }
  running_ = false;
  ::DestroyWindow(window_);
}
