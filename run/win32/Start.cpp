// A start that does not wait. Each started program has a thread of its own that starts
// it and drives its run (run/Running.h) exactly as runheld::Run does on the caller's
// thread: the streams are served side by side and every overlapped call is made, and
// cancelled, on the one thread. The owner talks to that thread through two events and
// thread messages; the end comes to the starting thread as a message to a hidden window
// of that thread's (run/win32/ThreadQueue.h), which calls the callback.
#include "run/Start.h"

#include <windows.h>

#include <atomic>
#include <memory>
#include <utility>

#include "run/Drive.h"
#include "run/Failure.h"
#include "run/Running.h"
#include "run/win32/StartState.h"
#include "run/win32/ThreadQueue.h"
#include "run/win32/Win32System.h"

namespace runheld {
namespace {

using detail::Command;
using win32::ThreadQueue;

// Only the run's own locals live on a program's thread.
constexpr SIZE_T kThreadStack = 256 * 1024;

std::atomic<std::uint32_t> nextId{1};

// The result is there: the owner may take it, and the starting thread hears of it at
// once, in the order the runs ended. Called before the run's own handles and pipes are
// given back, so that the callback does not wait for that; the owner waits for this
// thread before it goes, so the state is still there.
void Announce(RunningProgram::State& state) {
  const bool post =
      state.processId != 0 && state.window != nullptr && state.command.load() != Command::kLeave;
  state.ready.store(true, std::memory_order_release);
  if (post) ThreadQueue::PostEnded(state.window, state.id);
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
  state->id = nextId.fetch_add(1);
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
