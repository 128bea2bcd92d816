#include "forms/MessageLoop.h"

#include "forms/FormWindows.h"

namespace forms {

bool RouteKeyboardNavigation(MSG& message) {
  if (message.message < WM_KEYFIRST || message.message > WM_KEYLAST) return false;
  if (message.hwnd == nullptr) return false;
  HWND root = ::GetAncestor(message.hwnd, GA_ROOT);
  if (root == nullptr || !IsFormWindow(root)) return false;
  return ::IsDialogMessageW(root, &message) != FALSE;
}

namespace {

// A thread message of our own, which nobody dispatches or answers: it only makes
// GetMessage return. Not WM_QUIT, which would also end the pump of a command still
// waiting and make its next message box return at once.
UINT WakeMessage() {
  static const UINT message = ::RegisterWindowMessageW(L"Runheld.WakeMessageLoop");
  return message;
}

// Keyboard navigation for a form's controls first; everything else is translated and
// dispatched.
void DispatchThreadMessage(MSG& message) {
  if (RouteKeyboardNavigation(message)) return;
  ::TranslateMessage(&message);
  ::DispatchMessageW(&message);
}

}  // namespace

void WakeMessageLoop() { ::PostThreadMessageW(::GetCurrentThreadId(), WakeMessage(), 0, 0); }

int RunMessageLoopUntil(const std::function<bool()>& done) {
  MSG message;
  while (!done()) {
    BOOL got = ::GetMessageW(&message, nullptr, 0, 0);
    if (got == 0) return static_cast<int>(message.wParam);  // WM_QUIT
    if (got == -1) return 0;
    DispatchThreadMessage(message);
  }
  return 0;
}

}  // namespace forms
