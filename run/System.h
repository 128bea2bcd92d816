// The seam between the run's own logic (checks, the wait, what a timeout does, the
// result) and the system: the Win32 backend (run/win32) makes the real calls, the
// fake (run/fake) plays them for the native tests. Not installed.
#pragma once

#include <cstdint>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "host/QueueLook.h"
#include "run/RunOptions.h"
#include "run/RunResult.h"

namespace runheld::detail {

// What the backend starts, already checked and put together.
struct StartRequest {
  std::wstring commandLine;
  std::wstring workingDirectory;  // empty: ours
  StartWindow window = StartWindow::kDefault;
  // "NAME=value" entries, the program's whole environment; none: ours unchanged.
  std::optional<std::vector<std::wstring>> environment;
  const Stream* input = nullptr;
  const Stream* output = nullptr;
  const Stream* error = nullptr;
  // In a job of its own (ProcessTree), for a wait on the tree or an end of it.
  bool inJob = false;
  bool waitForTree = false;
};

// Why a start failed: the part, and the system's code.
struct StartFailure {
  Problem problem = Problem::kProgram;
  std::uint32_t systemError = 0;
};

enum class WaitEnd {
  kEnded,    // what the run waits for has ended, and the captured streams are at their end
  kElapsed,  // the time given has passed
  kMessage,  // a message waits for the thread (only when waking on messages)
  kFailed,   // with the system's code in System::LastError
};

// A started program. Going away gives back everything the start took (handles, the
// job's watch, pipes) and leaves the program as it is.
class StartedProgram {
 public:
  virtual ~StartedProgram() = default;
  virtual std::uint32_t ProcessId() const = 0;
  // Waits at most `milliseconds` (never forever), serving the captured and fed streams
  // meanwhile; with `wakeOnMessages` also ends for a message of the thread, `newOnly`:
  // only for one that came after the thread's latest look at its queue.
  virtual WaitEnd Wait(std::uint32_t milliseconds, bool wakeOnMessages, bool newOnly) = 0;
  // Whether what the run waits for has ended (the streams aside).
  virtual bool Ended() = 0;
  // Ends the program, or every process of its job, and waits until it has gone; false
  // with the system's code in System::LastError.
  virtual bool End(bool tree) = 0;
  // The program's exit code, once it has ended.
  virtual std::optional<std::uint32_t> ExitCode() = 0;
  // Stops serving the streams (what is already there is read) and gives what was
  // captured.
  virtual void Finish(std::string& output, std::string& error) = 0;
};

class System {
 public:
  virtual ~System() = default;
  // This process's environment, "NAME=value" entries in the system's order.
  virtual std::vector<std::wstring> OwnEnvironment() = 0;
  // Whether two variable names are one to the system (it ignores case).
  virtual bool SameVariableName(const std::wstring& a, const std::wstring& b) = 0;
  // 0 when `path` names a folder, else the system's code (267 for a file).
  virtual std::uint32_t CheckFolder(const std::wstring& path) = 0;
  // Null on failure, with `failure` filled in.
  virtual std::unique_ptr<StartedProgram> Start(const StartRequest& request,
                                                StartFailure& failure) = 0;
  // One bounded pass over the thread's messages, each through the options' filter first
  // (host/win32/PumpPass.h); a WM_QUIT is left in the queue and ends the pass.
  virtual host::PumpEnd PumpMessages(const RunOptions& options) = 0;
  // A clock in milliseconds that never goes back.
  virtual std::uint64_t Now() = 0;
  virtual std::uint32_t LastError() = 0;
  // The system's text for a code, without its line end; empty when it has none.
  virtual std::wstring ErrorText(std::uint32_t code) = 0;
  // `text` in the ANSI code page in force, best fit included, as a program that reads its
  // command line through the ANSI entry points receives it.
  virtual std::string ToAnsi(const std::wstring& text) = 0;
};

// The run itself, on any system.
RunResult RunOn(System& system, const RunOptions& options);

}  // namespace runheld::detail
