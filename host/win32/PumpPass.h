// One bounded pass over the calling thread's messages, the one pump of the units' host
// and of runheld::Run: a stream of posted messages, a filter that posts again or a paint
// that is never validated cannot keep it from returning.
#pragma once

#include <functional>

#include "host/QueueLook.h"

struct tagMSG;

namespace host::win32 {

// Dispatches what is pending, each message through `filter` first (when it has one and
// it answers true, the message is taken as handled), until the queue is empty or the
// pass has had its kPumpPassMilliseconds, or a paint that its window never validates
// comes a second time; then each due timer once, which a stream of posted messages would
// hold back. A WM_QUIT is posted again and ends the pass, so that the outer message loop
// still sees it; with `markQuitSeen` it then ends no wait that only news may end.
PumpEnd PumpOnePass(const std::function<bool(tagMSG&)>& filter, bool markQuitSeen);

}  // namespace host::win32
