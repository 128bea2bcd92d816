// A scripted stand-in for Windows and the forms run time, for native unit tests.
//
// Time is virtual: a wait advances the clock by its timeout, or less when the waited
// process ends first. Processes, windows, timers and message boxes exist only here.
// Anything the seam can fail with can be scripted per test, and every handle and
// timer is counted so that a test can assert the balance on every path.
//
// LastSystemError, kept deterministic for tests: every Windows API call sets it, to 0
// on success (real Windows often leaves the old code), to the scripted or natural code
// on failure. LaunchProgram sets the launch's `lastError`. PumpEvents, ShowMessageBox
// and a FormatMessageA that raises leave it alone; a pump or box action may change it.
// Natural failures: unknown pid in OpenProcess 87; unknown handle in a wait (WAIT_FAILED)
// or CloseHandle (0) 6; not a window 1400; unknown timer in KillTimer 87; no message
// for an id 317; a message that does not fit 122; not on the path 2; a PathFindOnPathA
// buffer of MAX_PATH characters or more 206 (the real backend sizes it itself).
// Timers: thread timers only (window 0); periods below 10 ms count as 10, as in
// Windows. A due timer fires once per pump however many periods have passed.
// A wait loop that never ends (no cancel, a program that never ends) would hang the
// test run: after kRunawayWaitLimit waits, a wait throws std::logic_error instead.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host::fake {

class FakeHost : public Host {
 public:
  static constexpr int kRunawayWaitLimit = 1000000;

  // ---- Scripting: programs and processes.
  struct Launch {
    std::int64_t processId = 0;                        // 0: pick a fresh id (unless `error` is set)
    std::optional<RuntimeError> error = std::nullopt;  // raised by LaunchProgram instead of an id
    std::int32_t lastError = 0;                        // LastSystemError after the launch
    std::uint32_t lifetimeMs = 0xFFFFFFFF;  // virtual ms until the program ends; max: never
    bool givesZeroId = false;               // no error, but the id given is 0 (nothing to open)
  };
  // Launches are served in order; with none queued a launch succeeds with a fresh id
  // and a program that never ends.
  void QueueLaunch(Launch launch);
  // The next OpenProcess gives 0 with this last error.
  void FailNextOpenProcess(std::int32_t lastError);
  // Results that the next waits give instead of the natural one, each with the last
  // error the wait leaves; a scripted wait still advances the clock by its timeout.
  struct WaitOverride {
    std::uint32_t result;
    std::int32_t lastError = 0;
  };
  void QueueWaitResults(std::vector<WaitOverride> results);
  // Ends the program of `processId` now (as if the user closed it).
  void EndProcess(std::int64_t processId);
  bool IsProcessRunning(std::int64_t processId) const;

  // ---- Scripting: the event pump and message boxes.
  // Actions run inside PumpEvents, one per pump in order; `every` runs in every pump
  // after the queued one. Either may call back into the logic (a cancel, a nested call).
  void QueuePumpAction(std::function<void()> action);
  void SetEveryPumpAction(std::function<void()> action);
  // Answers for the next boxes; without one a box answers OK, or Yes for Yes/No.
  void QueueMessageBoxAnswer(std::int32_t button);
  // Runs inside the next message box, while it is "open" (for ticks inside a box).
  void QueueMessageBoxAction(std::function<void()> action);
  // Due timers also fire inside message boxes, as in a real modal loop (default: no).
  void SetTimersFireInMessageBoxes(bool fire);

  // ---- Scripting: system calls.
  void FailNextSetTimer(std::int32_t lastError);
  void FailNextKillTimer(std::int32_t lastError);
  // The next SetWindowTextA on a valid window fails with this last error.
  void FailNextSetWindowText(std::int32_t lastError);
  // FormatMessageA's texts by message id (ANSI); an id without one fails with last
  // error 317, a text of `size` characters or more fails with last error 122.
  void SetSystemMessage(std::uint32_t messageId, std::string text);
  // FormatMessageA raises this instead of answering (the function cannot be reached).
  void SetFormatMessageRaises(std::optional<RuntimeError> error);
  // Sets the code that LastSystemError reports until the next call.
  void SetLastSystemError(std::int32_t code);
  // Files that PathFindOnPathA finds, by name (compared without regard to case).
  void AddFileOnPath(std::string name, std::string fullPath);
  void RemoveFileFromPath(const std::string& name);
  // The names that PathFindOnPathA was asked for, in order (up to the first zero).
  const std::vector<std::string>& PathSearches() const { return pathSearches_; }

  // ---- Windows.
  WindowHandle AddWindow(bool visible = true, Text text = u"");
  void SetWindowVisible(WindowHandle window, bool visible);
  void DestroyWindow(WindowHandle window);
  Text WindowText(WindowHandle window) const;
  // Every successful SetWindowTextA, in order, with its window.
  struct WindowTextWrite {
    WindowHandle window;
    Text text;
  };
  const std::vector<WindowTextWrite>& WindowTextWrites() const { return windowTextWrites_; }

  // ---- Observations.
  std::uint64_t NowMs() const { return nowMs_; }
  int PumpCount() const { return pumpCount_; }
  int WaitCount() const { return waitCount_; }
  int FormatMessageCount() const { return formatMessageCount_; }
  struct MessageBoxShown {
    Text prompt;
    std::int32_t buttons;
    std::optional<Text> title;
  };
  const std::vector<MessageBoxShown>& MessageBoxes() const { return messageBoxes_; }
  struct LaunchMade {
    Text commandLine;
    std::int64_t processId;  // 0 when the launch raised
  };
  const std::vector<LaunchMade>& Launches() const { return launches_; }
  struct OpenProcessMade {
    std::uint32_t desiredAccess;
    bool inheritHandle;
    std::uint32_t processId;
  };
  const std::vector<OpenProcessMade>& OpenProcessCalls() const { return openProcessCalls_; }
  int HandlesOpened() const { return handlesOpened_; }
  int HandlesClosed() const { return handlesClosed_; }
  int OpenHandleCount() const { return handlesOpened_ - handlesClosed_; }
  int TimersStarted() const { return timersStarted_; }
  int TimersStopped() const { return timersStopped_; }
  int ActiveTimerCount() const { return static_cast<int>(timers_.size()); }
  // The period of the live timer `id` (0 when there is none).
  std::uint32_t TimerPeriod(TimerId id) const;
  // Fires every live timer once, as a pump would when each is due.
  void FireTimersNow();

  // ---- Host.
  ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                            std::uint32_t processId) override;
  std::uint32_t WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) override;
  std::int32_t CloseHandle(ProcessHandle handle) override;
  std::uint32_t FormatMessageA(std::uint32_t flags, const void* source, std::uint32_t messageId,
                               std::uint32_t languageId, std::string& buffer, std::uint32_t size,
                               const void* arguments) override;
  std::int32_t IsWindow(WindowHandle window) override;
  std::int32_t IsWindowVisible(WindowHandle window) override;
  std::int32_t SetWindowTextA(WindowHandle window, const Text& text) override;
  TimerId SetTimer(WindowHandle window, TimerId id, std::uint32_t milliseconds,
                   TimerProc callback) override;
  std::int32_t KillTimer(WindowHandle window, TimerId id) override;
  std::int32_t PathFindOnPathA(std::string& buffer) override;
  std::int32_t LastSystemError() const override { return lastError_; }
  std::int64_t LaunchProgram(const Text& commandLine) override;
  void PumpEvents() override;
  std::int32_t ShowMessageBox(const Text& prompt, std::int32_t buttons,
                              const std::optional<Text>& title) override;
  std::string ToAnsi(const Text& text) const override;  // Latin-1; others become '?'
  Text FromAnsi(const std::string& ansi) const override;

 private:
  struct Process {
    std::uint64_t endsAtMs;  // UINT64_MAX: never
  };
  struct Timer {
    std::uint32_t periodMs;
    TimerProc callback;
    std::uint64_t nextDueMs;
  };
  struct Window {
    bool visible;
    Text text;
  };
  void FireDueTimers();

  std::uint64_t nowMs_ = 0;
  std::int32_t lastError_ = 0;
  std::deque<Launch> launchQueue_;
  std::int64_t nextProcessId_ = 4000;
  std::map<std::int64_t, Process> processes_;
  std::map<ProcessHandle, std::int64_t> handles_;  // open handle -> process id
  ProcessHandle nextHandle_ = 0x100;
  std::optional<std::int32_t> openProcessFailure_;
  std::deque<WaitOverride> waitOverrides_;
  std::deque<std::function<void()>> pumpActions_;
  std::function<void()> everyPumpAction_;
  std::deque<std::int32_t> messageBoxAnswers_;
  std::deque<std::function<void()>> messageBoxActions_;
  bool timersFireInMessageBoxes_ = false;
  std::optional<std::int32_t> setTimerFailure_;
  std::optional<std::int32_t> killTimerFailure_;
  std::optional<std::int32_t> setWindowTextFailure_;
  std::map<std::uint32_t, std::string> systemMessages_;
  std::optional<RuntimeError> formatMessageRaises_;
  std::map<std::string, std::string> filesOnPath_;  // lower-case name -> full path
  std::vector<std::string> pathSearches_;
  std::map<TimerId, Timer> timers_;
  TimerId nextTimerId_ = 0x7FFF;
  std::map<WindowHandle, Window> windows_;
  WindowHandle nextWindow_ = 0x10010;
  std::vector<WindowTextWrite> windowTextWrites_;
  std::vector<MessageBoxShown> messageBoxes_;
  std::vector<LaunchMade> launches_;
  std::vector<OpenProcessMade> openProcessCalls_;
  int pumpCount_ = 0;
  int waitCount_ = 0;
  int formatMessageCount_ = 0;
  int handlesOpened_ = 0;
  int handlesClosed_ = 0;
  int timersStarted_ = 0;
  int timersStopped_ = 0;
};

// Installs a host as Current() for one scope (a test), restoring the previous one.
class ScopedCurrentHost {
 public:
  explicit ScopedCurrentHost(Host& host);
  ~ScopedCurrentHost();
  ScopedCurrentHost(const ScopedCurrentHost&) = delete;
  ScopedCurrentHost& operator=(const ScopedCurrentHost&) = delete;

 private:
  Host* previous_;
};

}  // namespace host::fake
