// Traffic that never lets a thread's queue empty, for as long as kTrafficLasts: a
// window of the test's that takes a message of its own and leaves its paint unvalidated
// unless told otherwise, and a thread that floods it with posts. Every kind stops by
// itself, so that a pump that runs until the queue is empty fails a test's bounds
// instead of hanging it.
#pragma once

#include <windows.h>

#include <atomic>
#include <functional>
#include <thread>

#include "host/win32/UniqueHandle.h"

namespace wine_test {

constexpr DWORD kTrafficLasts = 20000;
constexpr UINT kTraffic = WM_APP + 7;

inline bool TrafficIsOver(DWORD since) { return ::GetTickCount() - since >= kTrafficLasts; }

// A visible window of the test's whose handlers the rows give: for kTraffic and for
// WM_PAINT (which it leaves unvalidated unless the row's handler validates it).
class TrafficWindow {
 public:
  std::function<void()> onTraffic = [] {};
  std::function<void(HWND)> onPaint;

  TrafficWindow() {
    static const ATOM windowClass = [] {
      WNDCLASSEXW description{};
      description.cbSize = sizeof(description);
      description.lpfnWndProc = &TrafficWindow::WindowProc;
      description.hInstance = ::GetModuleHandleW(nullptr);
      description.lpszClassName = L"RunheldTrafficWindow";
      return ::RegisterClassExW(&description);
    }();
    window_.reset(::CreateWindowExW(WS_EX_TOOLWINDOW | WS_EX_NOACTIVATE,
                                    reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)),
                                    L"traffic", WS_POPUP | WS_VISIBLE, 0, 0, 120, 60, nullptr,
                                    nullptr, ::GetModuleHandleW(nullptr), nullptr));
    ::SetWindowLongPtrW(window_.get(), GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
    ::UpdateWindow(window_.get());
  }
  ~TrafficWindow() {
    // What the traffic left in the queue goes with the window, untaken.
    MSG left;
    while (::PeekMessageW(&left, window_.get(), kTraffic, kTraffic, PM_REMOVE)) {
    }
  }
  TrafficWindow(const TrafficWindow&) = delete;
  TrafficWindow& operator=(const TrafficWindow&) = delete;

  HWND Get() const { return window_.get(); }
  int Taken() const { return taken_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
    auto* self = reinterpret_cast<TrafficWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
    if (self != nullptr && message == kTraffic) {
      ++self->taken_;
      self->onTraffic();
      return 0;
    }
    if (self != nullptr && message == WM_PAINT && self->onPaint) {
      self->onPaint(window);
      return 0;
    }
    return ::DefWindowProcW(window, message, wParam, lParam);
  }

  host::win32::UniqueWindow window_;
  int taken_ = 0;
};

// 2,000 posts a second for kTrafficLasts, or until stopped.
class Flood {
 public:
  explicit Flood(HWND target)
      : poster_([this, target] {
          const DWORD start = ::GetTickCount();
          unsigned posted = 0;
          while (!stop_ && !TrafficIsOver(start)) {
            const unsigned due = (::GetTickCount() - start) * 2;
            for (; posted < due; ++posted) ::PostMessageW(target, kTraffic, 0, 0);
            ::Sleep(1);
          }
        }) {}
  ~Flood() {
    stop_ = true;
    poster_.join();
  }
  Flood(const Flood&) = delete;
  Flood& operator=(const Flood&) = delete;

 private:
  std::atomic<bool> stop_{false};
  std::thread poster_;
};

}  // namespace wine_test
