// A start that returns at once, beside runheld::Run (which waits): the caller gets an
// owner of the running program and, when it asks for one, a callback on its own thread
// once the program (or its tree) has ended:
//
//   #include "run/Start.h"
//   program_ = runheld::Start({.program = L"tool.exe", .output = runheld::Stream::Capture()},
//                             [this](const runheld::RunResult& result) { Show(result); });
//
// The callback comes through the starting thread's own message queue (a hidden window of
// that thread's), so a window's program gets it from the loop it already runs, with no
// nested pump: never inside another of these callbacks (one that pumps meanwhile holds
// the next until it returns), in the order the programs ended. A thread without a
// message loop (a console program) passes no callback and waits on the owner instead.
//
// The options are runheld::Run's: `timeout` and `onTimeout` hold as they do there (the
// callback then says kTimedOut); `waiting`, `cancellation` and `messageFilter` belong to
// a run that waits and are not used (End and CancelNotification take their place).
#pragma once

#include <chrono>
#include <cstdint>
#include <functional>
#include <memory>
#include <optional>

#include "run/RunOptions.h"
#include "run/RunResult.h"

namespace runheld {

using OnEnded = std::function<void(const RunResult&)>;

// The owner of one started program. Use it on the thread that started it; once that
// thread has ended, any thread may destroy it.
//
// Going away while the program runs leaves the program running and no callback comes
// afterwards; captured or fed streams are closed (what it writes to them then fails).
// A callback may destroy its own owner, or start other programs.
class RunningProgram {
 public:
  RunningProgram();  // owns nothing: Started() false
  ~RunningProgram();
  RunningProgram(RunningProgram&& other) noexcept;
  RunningProgram& operator=(RunningProgram&& other) noexcept;
  RunningProgram(const RunningProgram&) = delete;
  RunningProgram& operator=(const RunningProgram&) = delete;

  bool Started() const;
  std::uint32_t ProcessId() const;  // 0 when not started
  // The process's handle (SYNCHRONIZE and PROCESS_QUERY_LIMITED_INFORMATION), the
  // owner's for as long as it lives: the process id cannot be reused meanwhile.
  void* Handle() const;

  // Whether the run has ended (the program or its tree, its captured streams read).
  bool Ended() const;
  // Blocks until the run ends, at most `timeout` (none: as long as it takes); true once
  // it has ended. Pumps no messages.
  bool Wait(std::optional<std::chrono::milliseconds> timeout = std::nullopt);
  // Ends the program, or its tree when it was started in one (WaitFor::kTree or
  // OnTimeout::kEndTree), and returns once it has gone: the outcome is kCancelled with
  // exit code 1, unless it had ended by itself first. False when the system refused the
  // end (Result().problem is then kEnd). The callback still comes.
  bool End();
  // No callback comes for this program from now on.
  void CancelNotification();

  // The program's exit code once it has ended, whoever ended it.
  std::optional<std::uint32_t> ExitCode() const;
  // A start that failed, at once (no callback comes for it); once Ended(), the whole
  // result; meanwhile outcome kExited with only processId set.
  const RunResult& Result() const;

  struct State;

 private:
  explicit RunningProgram(std::unique_ptr<State> state);
  friend RunningProgram Start(const RunOptions& options, OnEnded onEnded);

  std::unique_ptr<State> state_;
};

// Starts the program and returns at once. With `onEnded`, it is called once, on this
// thread, from this thread's message loop, when the run ends (not for a start that
// failed, nor after CancelNotification or the owner's end). It must not throw: what it
// throws is dropped, since it cannot cross the window procedure. A start that fails is
// reported in the owner's Result(), never thrown; only std::bad_alloc can escape.
RunningProgram Start(const RunOptions& options, OnEnded onEnded = {});

}  // namespace runheld
