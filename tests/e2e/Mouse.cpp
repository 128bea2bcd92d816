/*
 * Turns screen pixels into absolute mouse events and injects them in batches. A batch starts with
 * a plain move, so the pointer is at the point before a button changes. Press and release are
 * separate calls for drags, and a button pressed by LeftDownAt stays down until a release is sent.
 */
#include "Mouse.h"

#include <initializer_list>
#include <string>
#include <vector>

#include "Report.h"

namespace e2e {
namespace {

// Absolute mouse coordinates run from 0 to 65535 across the primary screen.
LONG Normalized(LONG pixel, int screenPixels) {
  // Adding half the divisor rounds to the nearest step: pixel 960 of 1920 gives 62915520 / 1920 =
  // 32768. The LL keeps the product in 64 bits, since from pixel 32768 on it would overflow a
  // LONG.
  return static_cast<LONG>((pixel * 65536LL + screenPixels / 2) / screenPixels);
}

INPUT MouseInput(POINT point, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = Normalized(point.x, ::GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = Normalized(point.y, ::GetSystemMetrics(SM_CYSCREEN));
  // Button events carry the position too, so they land on the point even if the pointer was moved
  // meanwhile.
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

void Send(std::initializer_list<INPUT> inputs, const wchar_t* what) {
  // Copied because SendInput takes a pointer to non-const data, which an initializer_list cannot
  // give.
  std::vector<INPUT> all(inputs);
  const auto count = static_cast<UINT>(all.size());
  Check(::SendInput(count, all.data(), sizeof(INPUT)) == count,
        std::wstring(what) + L" was not taken");
}

}  // namespace

void LeftClickAt(POINT point) {
  Send({MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
        MouseInput(point, MOUSEEVENTF_LEFTUP)},
       L"the mouse click");
}

void RightClickAt(POINT point) {
  Send({MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_RIGHTDOWN),
        MouseInput(point, MOUSEEVENTF_RIGHTUP)},
       L"the right click");
}

void LeftDownAt(POINT point) {
  Send({MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN)}, L"the button press");
}

void MoveMouseTo(POINT point) { Send({MouseInput(point, 0)}, L"the mouse move"); }

bool TryLeftUpAt(POINT point) {
  INPUT release[] = {MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTUP)};
  // Bypasses Send, which throws when the input is not taken.
  return ::SendInput(2, release, sizeof(INPUT)) == 2;
}

void LeftUpAt(POINT point) { Check(TryLeftUpAt(point), L"the button release was not taken"); }

}  // namespace e2e
