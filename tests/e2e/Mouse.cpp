/*
 * Feeds mouse gestures to the system through SendInput, each as one batch that begins with an
 * event at the target point, so no other input falls between its events. Send fails the scenario
 * when part of a batch is refused; TryLeftUpAt only tells its caller.
 */
#include "Mouse.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "Report.h"
#include "tests/win32support/MouseInput.h"

namespace e2e {
namespace {

using win32_test::MouseInputAt;

void Send(std::initializer_list<INPUT> inputs, const wchar_t* what) {
  // SendInput takes a pointer to non-const events, and an initializer_list gives only const ones,
  // hence the copy.
  std::vector<INPUT> all(inputs);
  const auto count = static_cast<UINT>(all.size());
  Check(::SendInput(count, all.data(), sizeof(INPUT)) == count,
        std::wstring(what) + L" was not taken");
}

}  // namespace

void LeftClickAt(POINT point) {
  Send({MouseInputAt(point, 0), MouseInputAt(point, MOUSEEVENTF_LEFTDOWN),
        MouseInputAt(point, MOUSEEVENTF_LEFTUP)},
       L"the mouse click");
}

void RightClickAt(POINT point) {
  Send({MouseInputAt(point, 0), MouseInputAt(point, MOUSEEVENTF_RIGHTDOWN),
        MouseInputAt(point, MOUSEEVENTF_RIGHTUP)},
       L"the right click");
}

void LeftDownAt(POINT point) {
  Send({MouseInputAt(point, 0), MouseInputAt(point, MOUSEEVENTF_LEFTDOWN)}, L"the button press");
}

void MoveMouseTo(POINT point) { Send({MouseInputAt(point, 0)}, L"the mouse move"); }

bool TryLeftUpAt(POINT point) {
  INPUT release[] = {MouseInputAt(point, 0), MouseInputAt(point, MOUSEEVENTF_LEFTUP)};
  return ::SendInput(2, release, sizeof(INPUT)) == 2;
}

void LeftUpAt(POINT point) { Check(TryLeftUpAt(point), L"the button release was not taken"); }

}  // namespace e2e
