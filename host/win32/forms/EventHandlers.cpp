#include "host/win32/forms/EventHandlers.h"

#include "host/win32/forms/MessageLoop.h"

namespace host::win32::forms {
namespace {

// One user-interface thread, so a plain counter.
int runningHandlers = 0;

}  // namespace

RunningEventHandler::RunningEventHandler() { ++runningHandlers; }
RunningEventHandler::~RunningEventHandler() {
  // The last handler to return may be what the program's loop waits for.
  if (--runningHandlers == 0) WakeMessageLoop();
}

int RunningEventHandlerCount() { return runningHandlers; }

}  // namespace host::win32::forms
