// A start that does not wait. Each started program has a thread of its own that starts
// it and drives its run (run/Running.h) exactly as runheld::Run does on the caller's
// thread: the streams are served side by side and every overlapped call is made, and
// cancelled, on the one thread. The owner talks to that thread through two events and
// thread messages; the end comes to the starting thread as a message to a hidden window
// of that thread's, which calls the callback.
#include "run/Start.h"

#include <windows.h>

#include <atomic>
#include <deque>
#include <map>
#include <memory>
#include <utility>

#include "host/win32/UniqueHandle.h"
#include "run/Drive.h"
#include "run/Failure.h"
#include "run/Running.h"
#include "run/win32/Win32System.h"

namespace runheld {
namespace {

using host::win32::UniqueHandle;

// To a starting thread's window: the program of owner wParam has ended.
constexpr UINT kEndedMessage = WM_APP + 0x52;
// To a program's thread: look at its command.
constexpr UINT kCommandMessage = WM_APP + 0x53;
constexpr wchar_t kWindowClass[] = L"runheld::Start";
// Only the run's own locals live on a program's thread.
constexpr SIZE_T kThreadStack = 256 * 1024;

using detail::Command;

std::atomic<std::uint32_t> nextId{1};

HINSTANCE ThisModule() {
  HMODULE module = nullptr;
  ::GetModuleHandleExW(
      GET_MODULE_HANDLE_EX_FLAG_FROM_ADDRESS | GET_MODULE_HANDLE_EX_FLAG_UNCHANGED_REFCOUNT,
      reinterpret_cast<LPCWSTR>(&ThisModule), &module);
  return module;
}

class ThreadQueue;

// The starting thread's queue while an owner with a callback lives on it, in a slot of
// the system's: the library needs no thread support of the C++ run time (the -win32 g++
// has none), and a new thread starts with an empty slot even where it reuses an id.
INIT_ONCE queueSlotOnce = INIT_ONCE_STATIC_INIT;
DWORD queueSlot = TLS_OUT_OF_INDEXES;

BOOL CALLBACK AllocateQueueSlot(PINIT_ONCE, PVOID, PVOID*) {
  queueSlot = ::TlsAlloc();
  return TRUE;
}

bool HaveQueueSlot() {
  ::InitOnceExecuteOnce(&queueSlotOnce, AllocateQueueSlot, nullptr, nullptr);
  return queueSlot != TLS_OUT_OF_INDEXES;
}

ThreadQueue* CurrentQueue() {
  return HaveQueueSlot() ? static_cast<ThreadQueue*>(::TlsGetValue(queueSlot)) : nullptr;
}

void SetCurrentQueue(ThreadQueue* queue) {
  if (HaveQueueSlot()) ::TlsSetValue(queueSlot, queue);
}

LRESULT CALLBACK EndedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);

}  // namespace

struct RunningProgram::State {
  std::uint32_t id = nextId.fetch_add(1);
  RunOptions options;
  OnEnded onEnded;
  std::shared_ptr<ThreadQueue> queue;  // with a callback
  HWND window = nullptr;
  UniqueHandle started{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle done{::CreateEventW(nullptr, TRUE, FALSE, nullptr)};
  UniqueHandle thread;
  DWORD threadId = 0;
  std::atomic<Command> command{Command::kNone};
  // Written by the program's thread: the id and handle before `started`, the result
  // before `ready` (and `ready` before the end is posted and `done` set).
  std::uint32_t processId = 0;
  UniqueHandle process;
  RunResult result;
  std::atomic<bool> ready{false};
  // The owner's.
  RunResult shown;
  bool seen = false;
  bool notify = false;

  void Ask(Command what) {
    command.store(what);
    // Fails only before the thread has its queue, and it looks at the command then.
    ::PostThreadMessageW(threadId, kCommandMessage, 0, 0);
  }
  // Takes the result once the run has ended.
  bool See() {
    if (!seen && ready.load(std::memory_order_acquire)) {
      shown = std::move(result);
      seen = true;
    }
    return seen;
  }
  ~State();
};

namespace {

// The hidden window of one starting thread and the owners whose callbacks come to it.
class ThreadQueue : public std::enable_shared_from_this<ThreadQueue> {
 public:
  static std::shared_ptr<ThreadQueue> OfThisThread() {
    if (ThreadQueue* current = CurrentQueue()) return current->shared_from_this();
    if (!HaveQueueSlot()) return nullptr;
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = EndedWindowProc;
    windowClass.hInstance = ThisModule();
    windowClass.lpszClassName = kWindowClass;
    if (!::RegisterClassExW(&windowClass) && ::GetLastError() != ERROR_CLASS_ALREADY_EXISTS) {
      return nullptr;
    }
    host::win32::UniqueWindow window(::CreateWindowExW(
        0, kWindowClass, L"", 0, 0, 0, 0, 0, HWND_MESSAGE, nullptr, ThisModule(), nullptr));
    if (!window) return nullptr;
    auto queue = std::make_shared<ThreadQueue>(window.get());
    window.release();
    SetCurrentQueue(queue.get());
    return queue;
  }

  explicit ThreadQueue(HWND window) : window_(window), threadId_(::GetCurrentThreadId()) {}
  // Only its own thread can destroy the window; a thread that has ended took it along.
  ~ThreadQueue() {
    if (::GetCurrentThreadId() != threadId_) return;
    ::DestroyWindow(window_);
    SetCurrentQueue(nullptr);
  }
  ThreadQueue(const ThreadQueue&) = delete;
  ThreadQueue& operator=(const ThreadQueue&) = delete;

  HWND Window() const { return window_; }
  void Add(RunningProgram::State* state) { owners_[state->id] = state; }
  void Remove(std::uint32_t id) { owners_.erase(id); }

  // One callback at a time: an end that comes while one runs (through a pump inside
  // it) waits in line until it has returned.
  void Ended(std::uint32_t id) {
    pending_.push_back(id);
    if (delivering_) return;
    const std::shared_ptr<ThreadQueue> keep = shared_from_this();
    delivering_ = true;
    while (!pending_.empty()) {
      const auto found = owners_.find(pending_.front());
      pending_.pop_front();
      if (found != owners_.end()) Notify(*found->second);
    }
    delivering_ = false;
  }

 private:
  // The callback and a copy of the result are the caller's here: the callback may
  // destroy its owner.
  static void Notify(RunningProgram::State& state) {
    if (!state.notify || !state.See()) return;
    state.notify = false;
    const OnEnded onEnded = std::move(state.onEnded);
    const RunResult result = state.shown;
    try {
      onEnded(result);
    } catch (...) {
      // Nothing may cross the window procedure.
    }
  }

  HWND window_;
  DWORD threadId_;
  std::map<std::uint32_t, RunningProgram::State*> owners_;
  std::deque<std::uint32_t> pending_;
  bool delivering_ = false;
};

LRESULT CALLBACK EndedWindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == kEndedMessage) {
    try {
      if (ThreadQueue* queue = CurrentQueue()) queue->Ended(static_cast<std::uint32_t>(wParam));
    } catch (...) {
      // std::bad_alloc: this end goes unannounced rather than cross the system's frame.
    }
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

// The result is there: the owner may take it, and the starting thread hears of it at
// once, in the order the runs ended. Called before the run's own handles and pipes are
// given back, so that the callback does not wait for that; the owner waits for this
// thread before it goes, so the state is still there.
void Announce(RunningProgram::State& state) {
  const bool post =
      state.processId != 0 && state.window != nullptr && state.command.load() != Command::kLeave;
  state.ready.store(true, std::memory_order_release);
  if (post) ::PostMessageW(state.window, kEndedMessage, state.id, 0);
}

void Drive(RunningProgram::State& state) {
  MSG message;
  // Its queue, so that a command posted from now on wakes its waits.
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE);
  win32::Win32System system;
  detail::Running run(system, state.options);
  if (!run.Finished()) {
    state.processId = run.Result().processId;
    state.process.reset(
        ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, state.processId));
  } else {
    state.result = std::move(run.Result());
  }
  ::SetEvent(state.started.get());
  detail::Drive(system, run, state.options.onTimeout, [&] { return state.command.load(); });
  if (state.processId != 0) state.result = std::move(run.Result());
  Announce(state);
}

DWORD WINAPI ProgramThread(void* parameter) {
  auto& state = *static_cast<RunningProgram::State*>(parameter);
  try {
    Drive(state);
  } catch (...) {
    // std::bad_alloc. What was started is given back as the run unwound; nothing more
    // can be said than that the wait failed.
    if (!state.ready.load()) {
      state.result.outcome = state.processId != 0 ? Outcome::kCancelled : Outcome::kNotStarted;
      state.result.problem = state.processId != 0 ? Problem::kWait : Problem::kProgram;
      state.result.systemError = ERROR_NOT_ENOUGH_MEMORY;
      ::SetEvent(state.started.get());
      Announce(state);
    }
  }
  ::SetEvent(state.done.get());
  return 0;
}

}  // namespace

RunningProgram::State::~State() {
  if (thread) {
    if (!ready.load(std::memory_order_acquire)) Ask(Command::kLeave);
    ::WaitForSingleObject(thread.get(), INFINITE);
  }
  if (queue) queue->Remove(id);
}

RunningProgram::RunningProgram() = default;
RunningProgram::RunningProgram(std::unique_ptr<State> state) : state_(std::move(state)) {}
RunningProgram::~RunningProgram() = default;
RunningProgram::RunningProgram(RunningProgram&& other) noexcept = default;
RunningProgram& RunningProgram::operator=(RunningProgram&& other) noexcept = default;

bool RunningProgram::Started() const { return state_ != nullptr && state_->processId != 0; }

std::uint32_t RunningProgram::ProcessId() const {
  return state_ != nullptr ? state_->processId : 0;
}

void* RunningProgram::Handle() const { return state_ != nullptr ? state_->process.get() : nullptr; }

bool RunningProgram::Ended() const { return state_ == nullptr || state_->See(); }

bool RunningProgram::Wait(std::optional<std::chrono::milliseconds> timeout) {
  if (state_ == nullptr || state_->See()) return true;
  DWORD milliseconds = INFINITE;
  if (timeout) {
    const auto count = timeout->count();
    milliseconds = count <= 0 ? 0 : count >= INFINITE ? INFINITE - 1 : static_cast<DWORD>(count);
  }
  ::WaitForSingleObject(state_->done.get(), milliseconds);
  return state_->See();
}

bool RunningProgram::End() {
  if (state_ == nullptr) return true;
  if (!state_->See()) {
    state_->Ask(Command::kEnd);
    ::WaitForSingleObject(state_->done.get(), INFINITE);
    state_->See();
  }
  return state_->shown.problem != Problem::kEnd;
}

void RunningProgram::CancelNotification() {
  if (state_ != nullptr) state_->notify = false;
}

std::optional<std::uint32_t> RunningProgram::ExitCode() const {
  if (state_ == nullptr || !state_->process) return std::nullopt;
  DWORD code = 0;
  if (::WaitForSingleObject(state_->process.get(), 0) != WAIT_OBJECT_0 ||
      !::GetExitCodeProcess(state_->process.get(), &code)) {
    return std::nullopt;
  }
  return code;
}

const RunResult& RunningProgram::Result() const {
  static const RunResult kNothing;
  if (state_ == nullptr) return kNothing;
  if (!state_->See() && state_->shown.processId == 0) {
    state_->shown.outcome = Outcome::kExited;
    state_->shown.processId = state_->processId;
  }
  return state_->shown;
}

namespace {

// Reports a start that could not even be watched, as a start that failed.
void Refuse(RunningProgram::State& state, DWORD error) {
  win32::Win32System system;
  detail::Report(system, {Problem::kProgram, error, {}, L"its watch could not be set up"},
                 state.shown);
  state.seen = true;
  state.notify = false;
}

}  // namespace

RunningProgram Start(const RunOptions& options, OnEnded onEnded) {
  auto state = std::make_unique<RunningProgram::State>();
  state->options = options;
  // A run that waits uses these; the caller need not keep them alive for this one.
  state->options.cancellation = nullptr;
  state->options.messageFilter = nullptr;
  if (!state->started || !state->done) {
    Refuse(*state, ::GetLastError());
    return RunningProgram(std::move(state));
  }
  if (onEnded) {
    state->queue = ThreadQueue::OfThisThread();
    if (!state->queue) {
      Refuse(*state, ::GetLastError());
      return RunningProgram(std::move(state));
    }
    state->window = state->queue->Window();
    state->queue->Add(state.get());
    state->onEnded = std::move(onEnded);
    state->notify = true;
  }
  state->thread.reset(::CreateThread(nullptr, kThreadStack, ProgramThread, state.get(),
                                     STACK_SIZE_PARAM_IS_A_RESERVATION, &state->threadId));
  if (!state->thread) {
    Refuse(*state, ::GetLastError());
    return RunningProgram(std::move(state));
  }
  ::WaitForSingleObject(state->started.get(), INFINITE);
  if (state->processId == 0) {
    // Not started: the thread has nothing left to do, and no callback comes.
    ::WaitForSingleObject(state->thread.get(), INFINITE);
    state->notify = false;
    state->See();
  }
  return RunningProgram(std::move(state));
}

}  // namespace runheld
