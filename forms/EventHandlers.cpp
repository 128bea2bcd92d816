#include "forms/EventHandlers.h"

#include "forms/MessageLoop.h"

namespace forms {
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

}  // namespace forms
