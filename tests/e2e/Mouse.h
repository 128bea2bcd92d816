// The real mouse: clicks, a held left button and moves, through the system's input
// queue as a user's hand gives them.
#pragma once

#include <windows.h>

namespace e2e {

void LeftClickAt(POINT screenPoint);
void RightClickAt(POINT screenPoint);
// The pointer moved to the point and the left button pressed there, and held.
void LeftDownAt(POINT screenPoint);
// Moves the pointer with whatever button is down.
void MoveMouseTo(POINT screenPoint);
// Lets go of the left button there; the Try form reports instead of failing.
void LeftUpAt(POINT screenPoint);
bool TryLeftUpAt(POINT screenPoint);

}  // namespace e2e
