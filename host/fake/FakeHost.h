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
// and a FormatMessageA that cannot be reached leave it alone; a pump or box action may
// change it.
// Natural failures: unknown pid in OpenProcess 87; unknown handle in a wait (WAIT_FAILED),
// CloseHandle or GetExitCodeProcess (0) 6; not a window 1400; unknown timer in KillTimer 87; no
// message for an id 317; a message that does not fit 122; not on the path 2; a PathFindOnPathA
// buffer of MAX_PATH characters or more 206 (the real backend sizes it itself).
// Timers: thread timers only (window 0); periods below 10 ms count as 10, as in
// Windows. A due timer fires once per pump however many periods have passed.
// A wait loop that never ends (no cancel, a program that never ends) would hang the
// test run: after kRunawayWaitLimit waits (or the limit set), a wait throws
// RunawayWait, a std::logic_error, instead.
// Faults: every scripted failure is a Fault that one call takes, and every one that
// fires is listed in FaultsFired, which the invariant checks read. InjectFault aims one
// at the nth call of a kind, so that a fault table can walk the call sites of a
// recording run one at a time (every call is logged by kind); the three verbs (FailNext,
// AnswerNextOddly, RaiseFromNowOn) and a queued launch's error or zero id give one to the
// next call of their kind that no injected fault takes.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <optional>
#include <set>
#include <stdexcept>
#include <string>
#include <vector>

#include "host/Host.h"

namespace host::fake {

// Every call of the seam that the fake answers, one kind per entry point.
enum class Call {
  kOpenProcess,
  kWaitForSingleObject,
  kCloseHandle,
  kGetExitCodeProcess,
  kFormatMessage,
  kIsWindow,
  kIsWindowVisible,
  kSetWindowText,
  kSetTimer,
  kKillTimer,
  kPathFindOnPath,
  kLaunchProgram,
  kPumpEvents,
  kShowMessageBox,
  kSetProperty,
  kGetProperty,
  kIsControl,
  kTypeNameOf,
};
constexpr int kCallKindCount = static_cast<int>(Call::kTypeNameOf) + 1;
const char* CallName(Call call);

// How one injected call misbehaves.
struct Fault {
  enum class Way {
    // The call's own failure answer with `lastError`: 0 (no handle, no window, no timer,
    // no text, not found), WAIT_FAILED, a launch that gives process id 0. A failed
    // CloseHandle has still let the handle go: the caller cannot do more than call it.
    kFailure,
    // An answer the caller may not expect, `result`, with `lastError`: any wait value,
    // a nonzero window test, a button nobody offered, a process id that narrows to 0, a
    // property read of Empty, an IsControl answer of `result != 0`, an exit code that the
    // program never gave.
    kOddResult,
    // RuntimeError `errorNumber` with its standard text, where the seam raises one
    // (LaunchProgram, FormatMessageA, property reads and writes) or where a host lets an
    // event handler's error out of PumpEvents; LastSystemError becomes `lastError`.
    kRuntimeError,
    // std::bad_alloc: the memory ran out somewhere inside the call.
    kOutOfMemory,
  };
  Way way = Way::kFailure;
  std::uint32_t result = 0;
  std::int32_t lastError = 0;
  std::int32_t errorNumber = 0;
};

// Thrown by a wait past the runaway limit.
class RunawayWait : public std::logic_error {
 public:
  RunawayWait() : std::logic_error("FakeHost::WaitForSingleObject: runaway wait loop") {}
};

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
    std::uint32_t exitCode = 0;             // what GetExitCodeProcess gives once it has ended
  };
  // Each launch takes the next queued one, even a launch that an injected fault takes
  // instead (a command line refused for its length takes none); with none queued a
  // launch succeeds with a fresh id and a program that never ends. `error` (raised as
  // given) and `givesZeroId` are faults of the launch that takes them.
  void QueueLaunch(Launch launch);
  // The launches that tests queue most, by what they mean: a program that ends
  // `lifetimeMs` of virtual time after its start with `exitCode`; a start that raises the
  // run time's `errorNumber`, with its standard text, and leaves `lastError` behind.
  static Launch ProgramEndingAfter(std::uint32_t lifetimeMs, std::uint32_t exitCode = 0);
  static Launch LaunchRaising(std::int32_t errorNumber = run_error::kFileNotFound,
                              std::int32_t lastError = win::kErrorFileNotFound);
  // Ends the program of `processId` now (as if the user closed it).
  void EndProcess(std::int64_t processId);
  bool IsProcessRunning(std::int64_t processId) const;

  // ---- Scripting: the event pump and message boxes.
  // Actions run inside PumpEvents, one per pump in order; `every` runs in every pump
  // after the queued one. Either may call back into the logic (a cancel, a nested call).
  void QueuePumpAction(std::function<void()> action);
  void SetEveryPumpAction(std::function<void()> action);
  // A queue that never empties, as the pump sees it: posted messages, one pending from
  // now on, another arriving every `arrivalEveryMs` of virtual time (0: none arrive by
  // themselves), each taking `handlerMs` (at least 1) to handle; with `reposts`, handling
  // one posts it again. A pump handles them as the seam's bounded pass does: what is
  // pending, arrivals meanwhile too, until none is or the pass has had its
  // kPumpPassMilliseconds; then its actions and the due timers. `onMessage` runs as each
  // is handled, with how many the stream has handled so far (from 1).
  struct MessageStream {
    std::uint32_t arrivalEveryMs = 0;
    std::uint32_t handlerMs = 1;
    bool reposts = false;
    std::function<void(std::uint64_t handled)> onMessage{};
  };
  void StartMessageStream(MessageStream stream);
  std::uint64_t StreamMessagesHandled() const { return streamHandled_; }
  // Pending at the current virtual time.
  std::uint64_t StreamMessagesPending() const;
  // Answers for the next boxes; without one a box answers OK, or Yes for Yes/No.
  void QueueMessageBoxAnswer(std::int32_t button);
  // Runs inside the next message box, while it is "open" (for ticks inside a box).
  void QueueMessageBoxAction(std::function<void()> action);
  // Due timers also fire inside message boxes, as in a real modal loop (default: no).
  void SetTimersFireInMessageBoxes(bool fire);

  // ---- Scripting: system calls.
  // FormatMessageA's texts by message id (ANSI); an id without one fails with last
  // error 317, a text of `size` characters or more fails with last error 122.
  void SetSystemMessage(std::uint32_t messageId, std::string text);
  // Sets the code that LastSystemError reports until the next call.
  void SetLastSystemError(std::int32_t code);
  // Files that PathFindOnPathA finds, by name (compared without regard to case).
  void AddFileOnPath(std::string name, std::string fullPath);
  void RemoveFileFromPath(const std::string& name);
  // The names that PathFindOnPathA was asked for, in order (up to the first zero).
  const std::vector<std::string>& PathSearches() const { return pathSearches_; }

  // ---- Scripting: faults of any call.
  // The `nth` call of kind `call` from now on (1 for the next one) misbehaves as `fault`
  // instead of answering; several faults may wait at once, each fires once, and a
  // second fault for a call that already has one is ignored. It comes before anything
  // the verbs below script for that call.
  void InjectFault(Call call, int nth, Fault fault);
  // The three common faults, each for the calls of its kind that no injected fault takes.
  // The next call of `call` gives its failure answer with `lastError`; a later FailNext
  // of that kind before it replaces it. A SetWindowTextA on no window fails with its own
  // 1400 and leaves this one waiting for a call on a valid window.
  void FailNext(Call call, std::int32_t lastError);
  // The next calls of `call` give these odd answers instead of the natural one, each
  // with the last error it leaves, in order. A wait so answered still advances the clock
  // by its timeout (an INFINITE one not at all), as an injected one does.
  struct OddAnswer {
    std::uint32_t result;
    std::int32_t lastError = 0;
  };
  void AnswerNextOddly(Call call, std::vector<OddAnswer> answers);
  // Every call of `call` from now on raises `error` instead of answering, leaving
  // LastSystemError alone (the function cannot be reached); nullopt ends it.
  void RaiseFromNowOn(Call call, std::optional<RuntimeError> error);
  // Runs in the prologue of every call from now on, before the call does anything, with
  // its kind: a test reads the units' state there. Empty: none.
  void SetCallObserver(std::function<void(Call)> observer) { callObserver_ = std::move(observer); }
  // Calls of `call` made so far, and every call in order.
  int CallCount(Call call) const { return callCounts_[static_cast<int>(call)]; }
  const std::vector<Call>& CallLog() const { return callLog_; }
  // Faults that have fired so far, injected or scripted, in order, with their kind and
  // which call of it they hit (1 for the first).
  struct FaultFired {
    Call call;
    Fault fault;
    int callNumber;
  };
  const std::vector<FaultFired>& FaultsFired() const { return faultsFired_; }
  void SetRunawayWaitLimit(int waits) { runawayWaitLimit_ = waits; }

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
  int PumpCount() const { return CallCount(Call::kPumpEvents); }
  int WaitCount() const { return CallCount(Call::kWaitForSingleObject); }
  int FormatMessageCount() const { return CallCount(Call::kFormatMessage); }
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
    ProcessHandle handle = 0;  // what the call gave
  };
  const std::vector<OpenProcessMade>& OpenProcessCalls() const { return openProcessCalls_; }
  struct ExitCodeQuery {
    ProcessHandle handle;
    std::int32_t answer = 0;  // nonzero: `exitCode` was given
    std::uint32_t exitCode = 0;
  };
  const std::vector<ExitCodeQuery>& ExitCodeQueries() const { return exitCodeQueries_; }
  // The locale of every SetPropertyByName, in order (a refused write too).
  const std::vector<std::uint32_t>& PropertyWriteLocales() const { return propertyWriteLocales_; }
  int HandlesOpened() const { return handlesOpened_; }
  int HandlesClosed() const { return handlesClosed_; }
  int OpenHandleCount() const { return handlesOpened_ - handlesClosed_; }
  int TimersStarted() const { return timersStarted_; }
  int TimersStopped() const { return timersStopped_; }
  int ActiveTimerCount() const { return static_cast<int>(timers_.size()); }
  // Live timers that a KillTimer failed to stop; any other live timer was never stopped.
  int ActiveTimersAfterFailedKill() const;
  // The period of the live timer `id` (0 when there is none).
  std::uint32_t TimerPeriod(TimerId id) const;
  // Fires every live timer once, as a pump would when each is due.
  void FireTimersNow();

  // ---- Host.
  ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                            std::uint32_t processId) override;
  std::uint32_t WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) override;
  std::int32_t CloseHandle(ProcessHandle handle) override;
  // 259 while the program runs, the launch's exitCode once it has ended.
  std::int32_t GetExitCodeProcess(ProcessHandle handle, std::uint32_t& exitCode) override;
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
  void SetPropertyByName(const ObjectRef& object, const Text& name, const Variant& value,
                         std::uint32_t localeId) override;
  Variant GetPropertyByName(const ObjectRef& object, const Text& name) override;
  Boolean IsControl(const ObjectRef& object) override;
  Text TypeNameOf(const Variant& value) override;
  std::string ToAnsi(const Text& text) const override;  // Latin-1; others become '?'
  Text FromAnsi(const std::string& ansi) const override;

 private:
  // A fault that waits for the next call of its kind that no injected fault takes.
  struct QueuedFault {
    Fault fault;
    // Passed over (left waiting) by a call that fails by itself.
    bool onlyWhenTheCallWouldSucceed = false;
    // Taken by every such call until it is cleared, not only by the next one.
    bool everyCall = false;
    // Raised as given, LastSystemError left as it is, instead of the standard error of
    // `fault.errorNumber`.
    std::optional<RuntimeError> error = std::nullopt;
  };
  // The prologue of every call: counts and logs it, then gives the fault it takes, if
  // any: the one injected for this call, else the first queued one of its kind that it
  // may take, else `own` (a served launch's failure). `wouldSucceed`: the call's own
  // answer would be a success (calls that cannot tell leave it). A fault that raises is
  // raised here.
  std::optional<Fault> Enter(Call call, bool wouldSucceed = true,
                             const std::optional<QueuedFault>& own = std::nullopt);
  std::optional<Fault> Fire(Call call, int callNumber, const QueuedFault& fired);
  // For the verbs that script one next call: a new one replaces one not yet taken.
  void QueueOnly(Call call, QueuedFault fault);
  static Fault FailureWith(std::int32_t lastError);
  // What a Windows API call answers once it has taken `fault`: its failure answer, or the
  // odd result; LastSystemError becomes the fault's.
  template <typename Answer>
  Answer FaultAnswer(const Fault& fault, Answer failure) {
    lastError_ = fault.lastError;
    return fault.way == Fault::Way::kOddResult ? static_cast<Answer>(fault.result) : failure;
  }

  struct Process {
    std::uint64_t endsAtMs;  // UINT64_MAX: never
    std::uint32_t exitCode;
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
  void HandleStreamMessages();

  std::uint64_t nowMs_ = 0;
  std::int32_t lastError_ = 0;
  std::deque<Launch> launchQueue_;
  std::int64_t nextProcessId_ = 4000;
  std::map<std::int64_t, Process> processes_;
  std::map<ProcessHandle, std::int64_t> handles_;  // open handle -> process id
  ProcessHandle nextHandle_ = 0x100;
  std::deque<std::function<void()>> pumpActions_;
  std::function<void()> everyPumpAction_;
  std::optional<MessageStream> stream_;
  std::uint64_t streamStartMs_ = 0;
  std::uint64_t streamHandled_ = 0;
  std::uint64_t streamReposted_ = 0;
  std::deque<std::int32_t> messageBoxAnswers_;
  std::deque<std::function<void()>> messageBoxActions_;
  bool timersFireInMessageBoxes_ = false;
  std::map<std::uint32_t, std::string> systemMessages_;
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
  std::vector<ExitCodeQuery> exitCodeQueries_;
  std::vector<std::uint32_t> propertyWriteLocales_;
  std::map<std::pair<Call, int>, Fault> faults_;  // (kind, call number) -> fault
  std::deque<QueuedFault> queuedFaults_[kCallKindCount];
  int callCounts_[kCallKindCount] = {};
  std::vector<Call> callLog_;
  std::vector<FaultFired> faultsFired_;
  std::function<void(Call)> callObserver_;
  std::set<TimerId> killFailed_;
  int runawayWaitLimit_ = kRunawayWaitLimit;
  int handlesOpened_ = 0;
  int handlesClosed_ = 0;
  int timersStarted_ = 0;
  int timersStopped_ = 0;
};

}  // namespace host::fake
