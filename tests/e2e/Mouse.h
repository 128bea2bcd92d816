// The real mouse: a left click at a point of the screen, through the system's input
// queue as a user's hand gives it.
#pragma once

#include <windows.h>

namespace e2e {

void LeftClickAt(POINT screenPoint);

}  // namespace e2e
