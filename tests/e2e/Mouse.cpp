#include "Mouse.h"

#include "Report.h"

namespace e2e {
namespace {

// Absolute mouse coordinates run from 0 to 65535 across the primary screen.
LONG Normalized(LONG pixel, int screenPixels) {
  return static_cast<LONG>((pixel * 65536LL + screenPixels / 2) / screenPixels);
}

INPUT MouseInput(POINT point, DWORD flags) {
  INPUT input{};
  input.type = INPUT_MOUSE;
  input.mi.dx = Normalized(point.x, ::GetSystemMetrics(SM_CXSCREEN));
  input.mi.dy = Normalized(point.y, ::GetSystemMetrics(SM_CYSCREEN));
  input.mi.dwFlags = flags | MOUSEEVENTF_ABSOLUTE | MOUSEEVENTF_MOVE;
  return input;
}

}  // namespace

void LeftClickAt(POINT point) {
  INPUT click[] = {MouseInput(point, 0), MouseInput(point, MOUSEEVENTF_LEFTDOWN),
                   MouseInput(point, MOUSEEVENTF_LEFTUP)};
  Check(::SendInput(3, click, sizeof(INPUT)) == 3, L"the mouse click was not taken");
}

}  // namespace e2e
