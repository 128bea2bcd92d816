#include "host/win32/forms/EventHandlers.h"

namespace host::win32::forms {
namespace {

// One user-interface thread, so a plain counter.
int runningHandlers = 0;

}  // namespace

RunningEventHandler::RunningEventHandler() { ++runningHandlers; }
RunningEventHandler::~RunningEventHandler() { --runningHandlers; }

int RunningEventHandlerCount() { return runningHandlers; }

}  // namespace host::win32::forms
