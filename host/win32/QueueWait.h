// A wait on handles that also ends for the thread's messages.
#pragma once

#include <windows.h>

namespace host::win32 {

// MsgWaitForMultipleObjectsEx on `handles` and every kind of message: WAIT_OBJECT_0 +
// count for a message. With `newOnly`, only a message that came after the thread's
// latest look at its queue ends it (what the look left there cannot be taken).
DWORD WaitOrMessage(DWORD count, const HANDLE* handles, DWORD milliseconds, bool newOnly);

// Marks what is in the queue now as seen, so that it ends no wait that only news may end.
void MarkQueueSeen();

}  // namespace host::win32
