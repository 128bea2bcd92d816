// The run's seam played for the native tests: a virtual clock that only waits move,
// folders and an environment as the test sets them, programs that end (or fail to
// start, or refuse to be ended) as scripted, messages that arrive at set times, and a
// record of what the run asked for.
#pragma once

#include <cstdint>
#include <deque>
#include <functional>
#include <map>
#include <memory>
#include <optional>
#include <set>
#include <string>
#include <vector>

#include "run/System.h"

namespace runheld::fake {

// One program as it is to behave.
struct ScriptedProgram {
  // Its start fails with this when set.
  std::optional<detail::StartFailure> refused{};
  std::uint32_t processId = 1000;
  // When it ends by itself, in milliseconds after its start; none: never.
  std::optional<std::uint64_t> endsAfter{};
  // When the last process of its tree ends; none: with the program.
  std::optional<std::uint64_t> treeEndsAfter{};
  std::uint32_t exitCode = 0;
  std::string output{};  // what it writes, captured if the run captures it
  std::string error{};
  std::uint32_t endFails = 0;   // End fails with this code when nonzero
  std::uint32_t waitFails = 0;  // the first wait fails with this code when nonzero
};

struct WaitCall {
  std::uint32_t milliseconds;
  bool wakeOnMessages;
  bool newOnly;
};

class FakeSystem final : public detail::System {
 public:
  // ---- the script
  std::vector<std::wstring> environment{};
  std::set<std::wstring> folders{};
  std::set<std::wstring> files{};          // names that are files, not folders
  std::deque<ScriptedProgram> programs{};  // once used up: programs that end at once
  std::deque<std::uint64_t> messagesAt{};  // arrival times on the clock
  std::function<void()> onPump{};          // what the caller's handlers do in a pump

  // ---- what the run did
  std::vector<detail::StartRequest> starts{};
  std::vector<WaitCall> waits{};
  std::vector<bool> ends{};  // one per End, true for a tree
  int pumps = 0;
  int livePrograms = 0;  // started programs not yet given back
  int leftRunning = 0;   // programs given back while they still ran (nobody ended them)

  std::uint64_t now = 0;

  std::vector<std::wstring> OwnEnvironment() override { return environment; }
  bool SameVariableName(const std::wstring& a, const std::wstring& b) override;
  std::uint32_t CheckFolder(const std::wstring& path) override;
  std::unique_ptr<detail::StartedProgram> Start(const detail::StartRequest& request,
                                                detail::StartFailure& failure) override;
  // Takes what is due and runs `onPump`: the queue is empty afterwards.
  host::PumpEnd PumpMessages(const RunOptions& options) override;
  std::uint64_t Now() override { return now; }
  std::uint32_t LastError() override { return lastError; }
  // "text <code>", none for 0.
  std::wstring ErrorText(std::uint32_t code) override;
  // Each character by `ansi` when it names one, else ASCII as it is and '?' for the rest.
  std::string ToAnsi(const std::wstring& text) override;
  std::map<wchar_t, char> ansi{};

  std::uint32_t lastError = 0;
};

}  // namespace runheld::fake
