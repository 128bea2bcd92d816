// The fake's windows and thread timers.
#include <algorithm>

#include "host/fake/FakeHost.h"

namespace host::fake {

namespace {

// The fake's own clock reading as a Windows tick count (it wraps like GetTickCount).
std::uint32_t TickCount(std::uint64_t nowMs) { return static_cast<std::uint32_t>(nowMs); }

}  // namespace

// ---- Windows.

WindowHandle FakeHost::AddWindow(bool visible, Text text) {
  const WindowHandle window = nextWindow_;
  nextWindow_ += 0x10;
  windows_[window] = Window{visible, std::move(text)};
  return window;
}

void FakeHost::SetWindowVisible(WindowHandle window, bool visible) {
  const auto found = windows_.find(window);
  if (found != windows_.end()) found->second.visible = visible;
}

void FakeHost::DestroyWindow(WindowHandle window) { windows_.erase(window); }

Text FakeHost::WindowText(WindowHandle window) const {
  const auto found = windows_.find(window);
  return found != windows_.end() ? found->second.text : Text();
}

std::int32_t FakeHost::IsWindow(WindowHandle window) {
  const bool exists = windows_.count(window) != 0;
  if (const std::optional<Fault> fault = Enter(Call::kIsWindow, exists)) {
    return FaultAnswer<std::int32_t>(*fault, 0);
  }
  lastError_ = exists ? 0 : win::kErrorInvalidWindowHandle;
  return exists ? 1 : 0;
}

std::int32_t FakeHost::IsWindowVisible(WindowHandle window) {
  const auto found = windows_.find(window);
  if (const std::optional<Fault> fault = Enter(Call::kIsWindowVisible, found != windows_.end())) {
    return FaultAnswer<std::int32_t>(*fault, 0);
  }
  if (found == windows_.end()) {
    lastError_ = win::kErrorInvalidWindowHandle;
    return 0;
  }
  lastError_ = 0;
  return found->second.visible ? 1 : 0;
}

std::int32_t FakeHost::SetWindowTextA(WindowHandle window, const Text& text) {
  const auto found = windows_.find(window);
  if (const std::optional<Fault> fault = Enter(Call::kSetWindowText, found != windows_.end())) {
    return FaultAnswer<std::int32_t>(*fault, 0);
  }
  if (found == windows_.end()) {
    lastError_ = win::kErrorInvalidWindowHandle;
    return 0;
  }
  // The window gets what survives the ANSI conversion, as with the real entry point.
  found->second.text = FromAnsi(ToAnsi(text));
  windowTextWrites_.push_back(WindowTextWrite{window, found->second.text});
  lastError_ = 0;
  return 1;
}

// ---- Timers.

TimerId FakeHost::SetTimer(WindowHandle window, TimerId /*id*/, std::uint32_t milliseconds,
                           TimerProc callback) {
  if (const std::optional<Fault> fault = Enter(Call::kSetTimer, window == 0)) {
    lastError_ = fault->lastError;
    return 0;  // no timer, whatever the way: an id would have to name one
  }
  if (window != 0) {
    lastError_ = win::kErrorInvalidParameter;
    return 0;
  }
  const std::uint32_t period =
      std::clamp(milliseconds, win::kUserTimerMinimum, win::kUserTimerMaximum);
  const TimerId id = nextTimerId_++;
  timers_[id] = Timer{period, callback, nowMs_ + period};
  ++timersStarted_;
  lastError_ = 0;
  return id;
}

std::int32_t FakeHost::KillTimer(WindowHandle /*window*/, TimerId id) {
  const bool live = timers_.count(id) != 0;
  if (const std::optional<Fault> fault = Enter(Call::kKillTimer, live)) {
    lastError_ = fault->lastError;
    if (live) killFailed_.insert(id);
    return 0;  // the timer keeps running, as it would after a real failure
  }
  if (!live) {
    lastError_ = win::kErrorInvalidParameter;
    return 0;
  }
  timers_.erase(id);
  ++timersStopped_;
  lastError_ = 0;
  return 1;
}

std::uint32_t FakeHost::TimerPeriod(TimerId id) const {
  const auto found = timers_.find(id);
  return found != timers_.end() ? found->second.periodMs : 0;
}

int FakeHost::ActiveTimersAfterFailedKill() const {
  int count = 0;
  for (const auto& entry : timers_) count += killFailed_.count(entry.first) != 0 ? 1 : 0;
  return count;
}

void FakeHost::FireTimersNow() {
  std::vector<TimerId> live;
  for (const auto& entry : timers_) live.push_back(entry.first);
  for (const TimerId id : live) {
    const auto found = timers_.find(id);  // an earlier callback may have stopped it
    if (found == timers_.end()) continue;
    found->second.nextDueMs = nowMs_ + found->second.periodMs;
    if (found->second.callback != nullptr) {
      found->second.callback(nullptr, win::kWmTimer, id, TickCount(nowMs_));
    }
  }
}

void FakeHost::FireDueTimers() {
  std::vector<TimerId> due;
  for (const auto& entry : timers_) {
    if (entry.second.nextDueMs <= nowMs_) due.push_back(entry.first);
  }
  for (const TimerId id : due) {
    const auto found = timers_.find(id);
    if (found == timers_.end()) continue;
    // Ticks that were missed while nobody pumped collapse into this one, as WM_TIMER does.
    Timer& timer = found->second;
    // Counted, not stepped: one wait may pass millions of periods.
    timer.nextDueMs += ((nowMs_ - timer.nextDueMs) / timer.periodMs + 1) * timer.periodMs;
    const TimerProc callback = timer.callback;
    if (callback != nullptr) callback(nullptr, win::kWmTimer, id, TickCount(nowMs_));
  }
}

}  // namespace host::fake
