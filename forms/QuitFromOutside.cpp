#include "forms/QuitFromOutside.h"

#include "forms/FormWindows.h"

namespace forms {
namespace {

// Every loop of the thread takes its messages through GetMessage or PeekMessage, which
// show each one here first and return what it has become.
LRESULT CALLBACK SeeMessageTaken(int code, WPARAM removal, LPARAM lParam) {
  auto* message = reinterpret_cast<MSG*>(lParam);
  if (code == HC_ACTION && message->message == WM_QUIT) {
    // A loop that only looks (PM_NOREMOVE) sees nothing either; the close goes out once,
    // when the quit is taken.
    message->message = WM_NULL;
    if (removal == PM_REMOVE) PostCloseToEveryForm();
  }
  return ::CallNextHookEx(nullptr, code, removal, lParam);
}

}  // namespace

QuitFromOutside::QuitFromOutside()
    : hook_(::SetWindowsHookExW(WH_GETMESSAGE, &SeeMessageTaken, nullptr, ::GetCurrentThreadId())) {
}

}  // namespace forms
