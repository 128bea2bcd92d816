// What one run of a program is to do: every choice belongs to the call (no state of the
// host or the process is read or changed), and every field has a default, so a caller
// names only what differs:
//
//   runheld::RunOptions options{.program = L"tool.exe",
//                               .arguments = {L"--all", L"my file.txt"},
//                               .output = runheld::Stream::Capture(),
//                               .timeout = std::chrono::seconds(30),
//                               .onTimeout = runheld::OnTimeout::kEndTree};
#pragma once

#include <atomic>
#include <chrono>
#include <cstdint>
#include <filesystem>
#include <functional>
#include <optional>
#include <string>
#include <utility>
#include <vector>

// As <windows.h> declares MSG, so that this header need not bring it in.
struct tagMSG;

namespace runheld {

// The window the program opens in, as it asks for it (the system hands it to the
// program's first ShowWindow and to a console program's console); a program may ignore it.
enum class StartWindow : std::int32_t {
  kDefault,           // whatever the program does by itself (no show command is passed)
  kNormal,            // SW_SHOWNORMAL
  kHidden,            // SW_HIDE
  kMinimized,         // SW_SHOWMINIMIZED
  kMaximized,         // SW_SHOWMAXIMIZED
  kNormalNoFocus,     // SW_SHOWNOACTIVATE
  kMinimizedNoFocus,  // SW_SHOWMINNOACTIVE
};

// The program's environment: this process's variables or none, then the changes in
// order. A value sets (adds or replaces) the variable, std::nullopt removes it. Names
// compare as the system compares them, without regard to case. A name must not be
// empty nor hold '=' past its first character (the system's "=C:" entries start with
// one); neither names nor values may hold a zero.
struct Environment {
  bool inherit = true;
  std::vector<std::pair<std::wstring, std::optional<std::wstring>>> changes{};
};

// Where one of the program's standard streams goes (or, for input, comes from).
struct Stream {
  enum class Kind : std::int32_t {
    kInherit,  // this process's own standard handle, if it has one
    kNull,     // the NUL device: input at its end at once, output dropped
    kFile,     // output: the file created anew (emptied if there); input: read from it
    kAppend,   // output only: added at the file's end, the file created if missing
    kHandle,   // a handle of the caller's, which it keeps owning (a copy goes to the program)
    kMemory,   // output: captured into RunResult; input: `input` written, then its end
  };
  Kind kind = Kind::kInherit;
  std::filesystem::path file{};
  void* handle = nullptr;  // a HANDLE
  std::string input{};     // bytes, for kMemory input

  static Stream Inherit() { return {}; }
  static Stream Null() { return Of(Kind::kNull); }
  static Stream ToFile(std::filesystem::path path) { return Of(Kind::kFile, std::move(path)); }
  static Stream FromFile(std::filesystem::path path) { return Of(Kind::kFile, std::move(path)); }
  static Stream AppendTo(std::filesystem::path path) { return Of(Kind::kAppend, std::move(path)); }
  static Stream Handle(void* handle) {
    Stream stream = Of(Kind::kHandle);
    stream.handle = handle;
    return stream;
  }
  static Stream Capture() { return Of(Kind::kMemory); }
  static Stream FromMemory(std::string bytes) {
    Stream stream = Of(Kind::kMemory);
    stream.input = std::move(bytes);
    return stream;
  }

 private:
  static Stream Of(Kind kind, std::filesystem::path path = {}) {
    Stream stream;
    stream.kind = kind;
    stream.file = std::move(path);
    return stream;
  }
};

// What the run waits for.
enum class WaitFor : std::int32_t {
  kProgram,  // the program alone
  // The program and every process that it and its descendants start (a job holds them):
  // for installers, batch files, launchers that hand over and exit. What leaves the job
  // (CREATE_BREAKAWAY_FROM_JOB) or is handed to a process that already ran is not held.
  kTree,
};

// What happens when the timeout passes or the run is cancelled.
enum class OnTimeout : std::int32_t {
  // The run returns; the program runs on. Its captured or fed streams are closed: what
  // it writes to them afterwards fails.
  kStopWaiting,
  kEndProgram,  // the program is ended (TerminateProcess, exit code 1); its children run on
  kEndTree,     // the program and every process of its job are ended (exit code 1)
};

// How the calling thread waits.
enum class Waiting : std::int32_t {
  // Its windows keep answering: the wait also wakes for every message of the thread and
  // dispatches it (through messageFilter first), at most about 250 ms of messages at a
  // time, so that traffic that never empties the queue still lets the wait see the end.
  // A WM_QUIT is left in the queue for the caller's own loop. Handlers that run meanwhile
  // may start runs of their own.
  kAnswerWindows,
  // A plain wait: for console programs, services and worker threads.
  kBlock,
};

// A request to end a run early, from a handler that runs during the wait or from
// another thread. A blocking wait sees it within 50 ms, a waking one at the next message
// or within 50 ms.
class Cancellation {
 public:
  void Cancel() { requested_.store(true); }
  bool Requested() const { return requested_.load(); }

 private:
  std::atomic<bool> requested_{false};
};

struct RunOptions {
  // The program and the arguments it is to receive (quoted for it), or else a whole
  // command line as it is, in `commandLine`: one of the two, not both. A bare or
  // relative name is found as the system finds it (this process's folder, the current
  // folder, the system folders, PATH; ".exe" added). The arguments are quoted for a
  // program that reads its line through the ANSI entry points too: one holding a
  // character that this process's code page turns into a space is quoted, one that it
  // turns into a quote or a backslash (under 1252 U+FF02, U+FF3C) is refused as
  // Problem::kArguments, since no line carries it whole to both kinds of reader.
  std::filesystem::path program{};
  std::vector<std::wstring> arguments{};
  std::wstring commandLine{};
  // The program's current folder; empty: this process's.
  std::filesystem::path workingDirectory{};
  StartWindow window = StartWindow::kDefault;
  Environment environment{};
  Stream input{};
  Stream output{};
  Stream error{};
  WaitFor waitFor = WaitFor::kProgram;
  // None: wait as long as it runs.
  std::optional<std::chrono::milliseconds> timeout{};
  OnTimeout onTimeout = OnTimeout::kStopWaiting;  // also what a cancel does
  Waiting waiting = Waiting::kAnswerWindows;
  // Checked while waiting; the caller keeps it alive for the call.
  const Cancellation* cancellation = nullptr;
  // With kAnswerWindows, asked first for every message; true when it has handled it
  // (e.g. IsDialogMessageW for a window with controls). Must not throw.
  std::function<bool(tagMSG&)> messageFilter{};
};

}  // namespace runheld
