#include "host/fake/FakeHost.h"

#include <algorithm>
#include <cctype>
#include <limits>
#include <new>
#include <stdexcept>

namespace host::fake {

namespace {

constexpr std::uint64_t kNever = std::numeric_limits<std::uint64_t>::max();
constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
constexpr std::uint32_t kWmTimer = 0x113;
constexpr std::uint32_t kUserTimerMinimum = 10;
constexpr std::uint32_t kUserTimerMaximum = 0x7FFFFFFF;

namespace error {
constexpr std::int32_t kFileNotFound = 2;
constexpr std::int32_t kInvalidHandle = 6;
constexpr std::int32_t kInvalidParameter = 87;
constexpr std::int32_t kInsufficientBuffer = 122;
constexpr std::int32_t kFilenameTooLong = 206;
constexpr std::int32_t kMessageNotFound = 317;
constexpr std::int32_t kInvalidWindowHandle = 1400;
}  // namespace error

std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

// The fake's own clock reading as a Windows tick count (it wraps like GetTickCount).
std::uint32_t TickCount(std::uint64_t nowMs) { return static_cast<std::uint32_t>(nowMs); }

using Way = Fault::Way;

}  // namespace

const char* CallName(Call call) {
  switch (call) {
    case Call::kOpenProcess:
      return "OpenProcess";
    case Call::kWaitForSingleObject:
      return "WaitForSingleObject";
    case Call::kCloseHandle:
      return "CloseHandle";
    case Call::kFormatMessage:
      return "FormatMessageA";
    case Call::kIsWindow:
      return "IsWindow";
    case Call::kIsWindowVisible:
      return "IsWindowVisible";
    case Call::kSetWindowText:
      return "SetWindowTextA";
    case Call::kSetTimer:
      return "SetTimer";
    case Call::kKillTimer:
      return "KillTimer";
    case Call::kPathFindOnPath:
      return "PathFindOnPathA";
    case Call::kLaunchProgram:
      return "LaunchProgram";
    case Call::kPumpEvents:
      return "PumpEvents";
    case Call::kShowMessageBox:
      return "ShowMessageBox";
    case Call::kSetProperty:
      return "SetPropertyByName";
    case Call::kGetProperty:
      return "GetPropertyByName";
    case Call::kIsControl:
      return "IsControl";
    case Call::kTypeNameOf:
      return "TypeNameOf";
  }
  return "?";
}

// ---- Scripting.

void FakeHost::InjectFault(Call call, int nth, Fault fault) {
  faults_.emplace(std::make_pair(call, CallCount(call) + nth), fault);
}

std::optional<Fault> FakeHost::Enter(Call call) {
  const int number = ++callCounts_[static_cast<int>(call)];
  callLog_.push_back(call);
  const auto found = faults_.find({call, number});
  if (found == faults_.end()) return std::nullopt;
  const Fault fault = found->second;
  faults_.erase(found);
  faultsFired_.push_back(FaultFired{call, fault});
  switch (fault.way) {
    case Way::kRuntimeError:
      lastError_ = fault.lastError;
      throw StandardRuntimeError(fault.errorNumber);
    case Way::kOutOfMemory:
      throw std::bad_alloc();
    case Way::kFailure:
    case Way::kOddResult:
      break;
  }
  return fault;
}

void FakeHost::QueueLaunch(Launch launch) { launchQueue_.push_back(std::move(launch)); }

void FakeHost::FailNextOpenProcess(std::int32_t lastError) { openProcessFailure_ = lastError; }

void FakeHost::QueueWaitResults(std::vector<WaitOverride> results) {
  waitOverrides_.insert(waitOverrides_.end(), results.begin(), results.end());
}

void FakeHost::EndProcess(std::int64_t processId) {
  const auto found = processes_.find(processId);
  if (found != processes_.end()) found->second.endsAtMs = std::min(found->second.endsAtMs, nowMs_);
}

bool FakeHost::IsProcessRunning(std::int64_t processId) const {
  const auto found = processes_.find(processId);
  return found != processes_.end() && found->second.endsAtMs > nowMs_;
}

void FakeHost::QueuePumpAction(std::function<void()> action) {
  pumpActions_.push_back(std::move(action));
}

void FakeHost::SetEveryPumpAction(std::function<void()> action) {
  everyPumpAction_ = std::move(action);
}

void FakeHost::QueueMessageBoxAnswer(std::int32_t button) { messageBoxAnswers_.push_back(button); }

void FakeHost::QueueMessageBoxAction(std::function<void()> action) {
  messageBoxActions_.push_back(std::move(action));
}

void FakeHost::SetTimersFireInMessageBoxes(bool fire) { timersFireInMessageBoxes_ = fire; }

void FakeHost::FailNextSetTimer(std::int32_t lastError) { setTimerFailure_ = lastError; }

void FakeHost::FailNextKillTimer(std::int32_t lastError) { killTimerFailure_ = lastError; }

void FakeHost::FailNextSetWindowText(std::int32_t lastError) { setWindowTextFailure_ = lastError; }

void FakeHost::SetSystemMessage(std::uint32_t messageId, std::string text) {
  systemMessages_[messageId] = std::move(text);
}

void FakeHost::SetFormatMessageRaises(std::optional<RuntimeError> error) {
  formatMessageRaises_ = std::move(error);
}

void FakeHost::SetLastSystemError(std::int32_t code) { lastError_ = code; }

void FakeHost::AddFileOnPath(std::string name, std::string fullPath) {
  filesOnPath_[LowerAscii(std::move(name))] = std::move(fullPath);
}

void FakeHost::RemoveFileFromPath(const std::string& name) { filesOnPath_.erase(LowerAscii(name)); }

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

// ---- Observations.

std::uint32_t FakeHost::TimerPeriod(TimerId id) const {
  const auto found = timers_.find(id);
  return found != timers_.end() ? found->second.periodMs : 0;
}

void FakeHost::FireTimersNow() {
  std::vector<TimerId> live;
  for (const auto& entry : timers_) live.push_back(entry.first);
  for (const TimerId id : live) {
    const auto found = timers_.find(id);  // an earlier callback may have stopped it
    if (found == timers_.end()) continue;
    found->second.nextDueMs = nowMs_ + found->second.periodMs;
    if (found->second.callback != nullptr) {
      found->second.callback(nullptr, kWmTimer, id, TickCount(nowMs_));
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
    if (callback != nullptr) callback(nullptr, kWmTimer, id, TickCount(nowMs_));
  }
}

// ---- Host: Windows API.

ProcessHandle FakeHost::OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                    std::uint32_t processId) {
  openProcessCalls_.push_back(OpenProcessMade{desiredAccess, inheritHandle, processId});
  if (const std::optional<Fault> fault = Enter(Call::kOpenProcess)) {
    lastError_ = fault->lastError;
    // An odd result is a handle that names nothing this fake knows.
    openProcessCalls_.back().handle = fault->way == Way::kOddResult ? fault->result : 0;
    return openProcessCalls_.back().handle;
  }
  if (openProcessFailure_) {
    lastError_ = *openProcessFailure_;
    openProcessFailure_.reset();
    return 0;
  }
  if (processes_.count(processId) == 0) {
    lastError_ = error::kInvalidParameter;
    return 0;
  }
  const ProcessHandle handle = nextHandle_;
  nextHandle_ += 4;
  handles_[handle] = processId;
  ++handlesOpened_;
  lastError_ = 0;
  openProcessCalls_.back().handle = handle;
  return handle;
}

std::uint32_t FakeHost::WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) {
  if (++waitCount_ > runawayWaitLimit_) throw RunawayWait();
  if (const std::optional<Fault> fault = Enter(Call::kWaitForSingleObject)) {
    nowMs_ += milliseconds == kInfinite ? 0 : milliseconds;
    lastError_ = fault->lastError;
    return fault->way == Way::kOddResult ? fault->result : win::kWaitFailed;
  }
  if (!waitOverrides_.empty()) {
    const WaitOverride scripted = waitOverrides_.front();
    waitOverrides_.pop_front();
    nowMs_ += milliseconds;
    lastError_ = scripted.lastError;
    return scripted.result;
  }
  const auto found = handles_.find(handle);
  if (found == handles_.end()) {
    lastError_ = error::kInvalidHandle;
    return win::kWaitFailed;
  }
  lastError_ = 0;
  const std::uint64_t endsAt = processes_.at(found->second).endsAtMs;
  if (endsAt <= nowMs_) return win::kWaitObject0;
  // An INFINITE wait on a program that never ends would hang a real thread; here it
  // times out after the nominal period so that a faulty test fails instead of hanging.
  if (milliseconds != kInfinite && endsAt - nowMs_ > milliseconds) {
    nowMs_ += milliseconds;
    return win::kWaitTimeout;
  }
  if (endsAt == kNever) {
    nowMs_ += milliseconds;
    return win::kWaitTimeout;
  }
  nowMs_ = endsAt;
  return win::kWaitObject0;
}

std::int32_t FakeHost::CloseHandle(ProcessHandle handle) {
  if (const std::optional<Fault> fault = Enter(Call::kCloseHandle)) {
    if (handles_.erase(handle) != 0) ++handlesClosed_;
    lastError_ = fault->lastError;
    return 0;
  }
  if (handles_.erase(handle) == 0) {
    lastError_ = error::kInvalidHandle;
    return 0;
  }
  ++handlesClosed_;
  lastError_ = 0;
  return 1;
}

std::uint32_t FakeHost::FormatMessageA(std::uint32_t flags, const void* /*source*/,
                                       std::uint32_t messageId, std::uint32_t /*languageId*/,
                                       std::string& buffer, std::uint32_t size,
                                       const void* /*arguments*/) {
  ++formatMessageCount_;
  if (formatMessageRaises_) throw *formatMessageRaises_;
  // A size larger than the buffer would let the real function write past its end.
  if (size > buffer.size()) {
    throw std::logic_error("FakeHost::FormatMessageA: size exceeds the buffer");
  }
  if (const std::optional<Fault> fault = Enter(Call::kFormatMessage)) {
    lastError_ = fault->lastError;
    // An odd count comes with nothing written: the buffer holds what the caller put there.
    return fault->way == Way::kOddResult ? fault->result : 0;
  }
  if ((flags & win::kFormatMessageFromSystem) == 0) {
    lastError_ = error::kInvalidParameter;
    return 0;
  }
  const auto found = systemMessages_.find(messageId);
  if (found == systemMessages_.end()) {
    lastError_ = error::kMessageNotFound;
    return 0;
  }
  const std::string& text = found->second;
  if (text.size() >= size) {
    lastError_ = error::kInsufficientBuffer;
    return 0;
  }
  std::copy(text.begin(), text.end(), buffer.begin());
  buffer[text.size()] = '\0';
  lastError_ = 0;
  return static_cast<std::uint32_t>(text.size());
}

std::int32_t FakeHost::IsWindow(WindowHandle window) {
  if (const std::optional<Fault> fault = Enter(Call::kIsWindow)) {
    lastError_ = fault->lastError;
    return fault->way == Way::kOddResult ? static_cast<std::int32_t>(fault->result) : 0;
  }
  const bool exists = windows_.count(window) != 0;
  lastError_ = exists ? 0 : error::kInvalidWindowHandle;
  return exists ? 1 : 0;
}

std::int32_t FakeHost::IsWindowVisible(WindowHandle window) {
  if (const std::optional<Fault> fault = Enter(Call::kIsWindowVisible)) {
    lastError_ = fault->lastError;
    return fault->way == Way::kOddResult ? static_cast<std::int32_t>(fault->result) : 0;
  }
  const auto found = windows_.find(window);
  if (found == windows_.end()) {
    lastError_ = error::kInvalidWindowHandle;
    return 0;
  }
  lastError_ = 0;
  return found->second.visible ? 1 : 0;
}

std::int32_t FakeHost::SetWindowTextA(WindowHandle window, const Text& text) {
  if (const std::optional<Fault> fault = Enter(Call::kSetWindowText)) {
    lastError_ = fault->lastError;
    return fault->way == Way::kOddResult ? static_cast<std::int32_t>(fault->result) : 0;
  }
  const auto found = windows_.find(window);
  if (found == windows_.end()) {
    lastError_ = error::kInvalidWindowHandle;
    return 0;
  }
  if (setWindowTextFailure_) {
    lastError_ = *setWindowTextFailure_;
    setWindowTextFailure_.reset();
    return 0;
  }
  // The window gets what survives the ANSI conversion, as with the real entry point.
  found->second.text = FromAnsi(ToAnsi(text));
  windowTextWrites_.push_back(WindowTextWrite{window, found->second.text});
  lastError_ = 0;
  return 1;
}

TimerId FakeHost::SetTimer(WindowHandle window, TimerId /*id*/, std::uint32_t milliseconds,
                           TimerProc callback) {
  if (const std::optional<Fault> fault = Enter(Call::kSetTimer)) {
    lastError_ = fault->lastError;
    return 0;
  }
  if (setTimerFailure_) {
    lastError_ = *setTimerFailure_;
    setTimerFailure_.reset();
    return 0;
  }
  if (window != 0) {
    lastError_ = error::kInvalidParameter;
    return 0;
  }
  const std::uint32_t period = std::clamp(milliseconds, kUserTimerMinimum, kUserTimerMaximum);
  const TimerId id = nextTimerId_++;
  timers_[id] = Timer{period, callback, nowMs_ + period};
  ++timersStarted_;
  lastError_ = 0;
  return id;
}

std::int32_t FakeHost::KillTimer(WindowHandle /*window*/, TimerId id) {
  const std::optional<Fault> fault = Enter(Call::kKillTimer);
  if (fault || killTimerFailure_) {
    lastError_ = fault ? fault->lastError : *killTimerFailure_;
    if (!fault) killTimerFailure_.reset();
    if (timers_.count(id) != 0) killFailed_.insert(id);
    return 0;  // the timer keeps running, as it would after a real failure
  }
  if (timers_.erase(id) == 0) {
    lastError_ = error::kInvalidParameter;
    return 0;
  }
  ++timersStopped_;
  lastError_ = 0;
  return 1;
}

// As the real backend: the caller passes the name, the search gets a MAX_PATH buffer,
// and the buffer comes back holding the full path (found) or the name (not found).
std::int32_t FakeHost::PathFindOnPathA(std::string& buffer) {
  const std::string name = buffer.substr(0, buffer.find('\0'));
  pathSearches_.push_back(name);
  if (const std::optional<Fault> fault = Enter(Call::kPathFindOnPath)) {
    lastError_ = fault->lastError;
    return fault->way == Way::kOddResult ? static_cast<std::int32_t>(fault->result) : 0;
  }
  if (buffer.size() >= win::kMaxPath) {
    lastError_ = error::kFilenameTooLong;
    return 0;
  }
  const auto found = filesOnPath_.find(LowerAscii(name));
  if (found == filesOnPath_.end() || found->second.size() >= win::kMaxPath) {
    buffer = name;
    lastError_ = error::kFileNotFound;
    return 0;
  }
  buffer = found->second;
  lastError_ = 0;
  return 1;
}

// ---- Host: forms run time.

std::int64_t FakeHost::LaunchProgram(const Text& commandLine) {
  // Refused as the real backend refuses it, before any scripted launch is served.
  if (commandLine.size() > win::kMaxCommandLineLength) {
    lastError_ = error::kFilenameTooLong;
    launches_.push_back(LaunchMade{commandLine, 0});
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  Launch launch;
  if (!launchQueue_.empty()) {
    launch = std::move(launchQueue_.front());
    launchQueue_.pop_front();
  }
  lastError_ = launch.lastError;
  try {
    if (const std::optional<Fault> fault = Enter(Call::kLaunchProgram)) {
      lastError_ = fault->lastError;
      // A failure gives id 0; an odd result is an id that names no started program.
      launches_.push_back(LaunchMade{commandLine, 0});
      return fault->way == Way::kOddResult ? static_cast<std::int64_t>(fault->result) : 0;
    }
  } catch (...) {
    launches_.push_back(LaunchMade{commandLine, 0});
    throw;
  }
  if (launch.error) {
    launches_.push_back(LaunchMade{commandLine, 0});
    throw *launch.error;
  }
  if (launch.givesZeroId) {
    launches_.push_back(LaunchMade{commandLine, 0});
    return 0;
  }
  std::int64_t processId = launch.processId;
  if (processId == 0) {
    while (processes_.count(nextProcessId_) != 0) nextProcessId_ += 4;
    processId = nextProcessId_;
    nextProcessId_ += 4;
  }
  const std::uint64_t endsAt = launch.lifetimeMs == kInfinite ? kNever : nowMs_ + launch.lifetimeMs;
  processes_[processId] = Process{endsAt};
  launches_.push_back(LaunchMade{commandLine, processId});
  return processId;
}

void FakeHost::PumpEvents() {
  ++pumpCount_;
  Enter(Call::kPumpEvents);  // a pump only fails by raising
  // Taken off the queue before it runs: it may pump again (a nested call).
  if (!pumpActions_.empty()) {
    const std::function<void()> action = std::move(pumpActions_.front());
    pumpActions_.pop_front();
    action();
  }
  if (everyPumpAction_) {
    const std::function<void()> every = everyPumpAction_;  // it may replace itself
    every();
  }
  // Timer messages come last: Windows makes WM_TIMER only once the queue is empty.
  FireDueTimers();
}

std::int32_t FakeHost::ShowMessageBox(const Text& prompt, std::int32_t buttons,
                                      const std::optional<Text>& title) {
  messageBoxes_.push_back(MessageBoxShown{prompt, buttons, title});
  if (const std::optional<Fault> fault = Enter(Call::kShowMessageBox)) {
    return static_cast<std::int32_t>(fault->result);
  }
  if (!messageBoxActions_.empty()) {
    const std::function<void()> action = std::move(messageBoxActions_.front());
    messageBoxActions_.pop_front();
    action();
  }
  if (timersFireInMessageBoxes_) FireDueTimers();
  if (!messageBoxAnswers_.empty()) {
    const std::int32_t answer = messageBoxAnswers_.front();
    messageBoxAnswers_.pop_front();
    return answer;
  }
  return buttons == msgbox::kYesNo ? msgbox::kYes : msgbox::kOk;
}

void FakeHost::SetPropertyByName(const ObjectRef& object, const Text& name, const Variant& value,
                                 std::uint32_t localeId) {
  Enter(Call::kSetProperty);  // a write only fails by raising
  Host::SetPropertyByName(object, name, value, localeId);
}

Variant FakeHost::GetPropertyByName(const ObjectRef& object, const Text& name) {
  if (Enter(Call::kGetProperty)) return Variant();
  return Host::GetPropertyByName(object, name);
}

Boolean FakeHost::IsControl(const ObjectRef& object) {
  if (const std::optional<Fault> fault = Enter(Call::kIsControl)) {
    return ToBoolean(fault->result != 0);
  }
  return Host::IsControl(object);
}

Text FakeHost::TypeNameOf(const Variant& value) {
  if (Enter(Call::kTypeNameOf)) return Text();
  return Host::TypeNameOf(value);
}

int FakeHost::ActiveTimersAfterFailedKill() const {
  int count = 0;
  for (const auto& entry : timers_) count += killFailed_.count(entry.first) != 0 ? 1 : 0;
  return count;
}

std::string FakeHost::ToAnsi(const Text& text) const {
  std::string ansi;
  ansi.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit <= 0xFF) {
      ansi.push_back(static_cast<char>(unit));
      continue;
    }
    // One '?' per character, so a surrogate pair gives one, not two.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) ++i;
    ansi.push_back('?');
  }
  return ansi;
}

Text FakeHost::FromAnsi(const std::string& ansi) const {
  Text text;
  text.reserve(ansi.size());
  for (const char c : ansi) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return text;
}

// ---- ScopedCurrentHost.

namespace {
Host* CurrentOrNone() {
  try {
    return &Current();
  } catch (const std::logic_error&) {
    return nullptr;
  }
}
}  // namespace

ScopedCurrentHost::ScopedCurrentHost(Host& host) : previous_(CurrentOrNone()) { SetCurrent(&host); }

ScopedCurrentHost::~ScopedCurrentHost() { SetCurrent(previous_); }

}  // namespace host::fake
