// What one run came to, as a value.
#pragma once

#include <cstdint>
#include <optional>
#include <string>

namespace runheld {

enum class Outcome : std::int32_t {
  kExited,      // the program (or its tree) ended by itself; exitCode is its code
  kTimedOut,    // the timeout passed first; OnTimeout says what was done to it
  kCancelled,   // the Cancellation was requested first; the same
  kNotStarted,  // a bad call or a start the system refused: problem says which part
};

// The part of the call that kept the program from starting, or the step that failed
// after it had started.
enum class Problem : std::int32_t {
  kNone,
  kProgram,           // empty, a zero in it, not found, not a program, or refused
  kArguments,         // a zero in one, or both a program and a command line given
  kCommandLine,       // empty, a zero, or longer than the system takes (32,766)
  kWorkingDirectory,  // a zero, missing, or not a folder
  kEnvironment,       // an entry without a name, '=' in a name, a zero
  kInput,             // the standard input's file or handle
  kOutput,            // the standard output's
  kError,             // the standard error's
  kWait,              // the wait itself failed (the program may run on)
  kEnd,               // ending the program or its tree failed
};

struct RunResult {
  Outcome outcome = Outcome::kNotStarted;
  // Set once the program has ended, whoever ended it: its own code, or 1 when the
  // run ended it. Of a tree, the program's own.
  std::optional<std::uint32_t> exitCode{};
  std::uint32_t processId = 0;  // 0 when it did not start; the id may be reused once it ended
  // With kNotStarted, what was wrong; kWait or kEnd with any other outcome.
  Problem problem = Problem::kNone;
  std::uint32_t systemError = 0;   // the system's code for it (0 with kNone)
  std::wstring systemErrorText{};  // the system's text for that code
  std::wstring message{};          // one line naming the part and the reason
  std::string output{};            // captured standard output (Stream::Capture), as bytes
  std::string error{};             // captured standard error

  bool Exited() const { return outcome == Outcome::kExited; }
  // Exited with code 0.
  bool Succeeded() const { return Exited() && exitCode == 0u; }
};

}  // namespace runheld
