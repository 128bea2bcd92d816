// Raising a form's or a control's events. Every handler that runs is counted, nested
// ones too (a handler can run inside another's wait, through the event pump), so the
// program's message loop can tell when nothing is left to finish.
#pragma once

#include <functional>
#include <utility>

namespace forms {

// Counts one running handler for as long as it lives.
class RunningEventHandler {
 public:
  RunningEventHandler();
  ~RunningEventHandler();
  RunningEventHandler(const RunningEventHandler&) = delete;
  RunningEventHandler& operator=(const RunningEventHandler&) = delete;
};

int RunningEventHandlerCount();

// Runs `handler` (if one is set) as a counted event handler. It works on a copy, so a
// handler that unloads the object raising the event stays alive until it returns.
template <typename... Params, typename... Args>
void RaiseEvent(const std::function<void(Params...)>& handler, Args&&... args) {
  if (!handler) return;
  std::function<void(Params...)> running = handler;
  RunningEventHandler counted;
  running(std::forward<Args>(args)...);
}

}  // namespace forms
