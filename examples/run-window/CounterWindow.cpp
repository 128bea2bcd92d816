#include "CounterWindow.h"

#include <string>

namespace {
constexpr UINT_PTR kTimer = 1;
}

CounterWindow::CounterWindow() {
  WNDCLASSEXW windowClass{};
  windowClass.cbSize = sizeof(windowClass);
  windowClass.lpfnWndProc = &CounterWindow::Procedure;
  windowClass.hInstance = ::GetModuleHandleW(nullptr);
  windowClass.hCursor = ::LoadCursorW(nullptr, IDC_ARROW);
  windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_WINDOW + 1);
  windowClass.lpszClassName = L"RunWindowExample";
  ::RegisterClassExW(&windowClass);
  window_ = ::CreateWindowExW(0, L"RunWindowExample", L"runheld::Run", WS_OVERLAPPEDWINDOW,
                              CW_USEDEFAULT, CW_USEDEFAULT, 420, 140, nullptr, nullptr,
                              ::GetModuleHandleW(nullptr), this);
  label_ = ::CreateWindowExW(0, L"STATIC", L"", WS_CHILD | WS_VISIBLE, 10, 10, 380, 60, window_,
                             nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetTimer(window_, kTimer, 250, nullptr);
  ::ShowWindow(window_, SW_SHOWNORMAL);
}

CounterWindow::~CounterWindow() {
  ::KillTimer(window_, kTimer);
  ::DestroyWindow(window_);
}

LRESULT CALLBACK CounterWindow::Procedure(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* created = reinterpret_cast<CREATESTRUCTW*>(lParam);
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(created->lpCreateParams));
  }
  auto* self = reinterpret_cast<CounterWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_TIMER && self != nullptr) {
    ++self->ticks_;
    ::SetWindowTextW(window, (L"runheld::Run - " + std::to_wstring(self->ticks_)).c_str());
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}
