/*
 * Plays scripted programs against a virtual clock, with no process started and no time slept.
 * FakeSystem::Start takes the next script from the queue and gives it to a FakeProgram, which
 * turns the script's delays into absolute times on the system's clock. Wait moves that clock to
 * the earliest of end, message and time limit, and Ended and ExitCode compare the same times with
 * it. A program records its calls in the FakeSystem it refers to, so the system must outlive it.
 */
#include "run/fake/FakeSystem.h"

#include <algorithm>
#include <cwctype>
#include <stdexcept>

namespace runheld::fake {
namespace {

// Counted over all programs of one FakeSystem, as they share the record of waits.
constexpr std::size_t kMostWaits = 100000;

class FakeProgram final : public detail::StartedProgram {
 public:
  FakeProgram(FakeSystem& system, ScriptedProgram script, const detail::StartRequest& request)
      : system_(system),
        script_(std::move(script)),
        startedAt_(system.now),
        waitForTree_(request.waitForTree),
        captureOutput_(request.output != nullptr && request.output->kind == Stream::Kind::kMemory),
        captureError_(request.error != nullptr && request.error->kind == Stream::Kind::kMemory) {
    if (script_.endsAfter) programEnd_ = startedAt_ + *script_.endsAfter;
    if (script_.treeEndsAfter) {
      treeEnd_ = startedAt_ + *script_.treeEndsAfter;
    } else {
      treeEnd_ = programEnd_;
    }
    ++system_.livePrograms;
  }
  ~FakeProgram() override {
    --system_.livePrograms;
    // An end still ahead of the clock counts as running; one exactly at the present time has been
    // reached.
    if (!programEnd_ || *programEnd_ > system_.now) ++system_.leftRunning;
  }

  std::uint32_t ProcessId() const override { return script_.processId; }

  detail::WaitEnd Wait(std::uint32_t milliseconds, bool wakeOnMessages, bool newOnly) override {
    system_.waits.push_back({milliseconds, wakeOnMessages, newOnly});
    // A run that never stops waiting is a fault of the run (or of its script).
    if (system_.waits.size() > kMostWaits) throw std::logic_error("FakeSystem: endless wait");
    if (script_.waitFails != 0) {
      // The exchange clears the code, so only the first wait fails; the clock stays where it was.
      system_.lastError = std::exchange(script_.waitFails, 0);
      return detail::WaitEnd::kFailed;
    }
    std::uint64_t until = system_.now + milliseconds;
    const std::optional<std::uint64_t> end = EndOfWait();
    std::optional<std::uint64_t> message;
    if (wakeOnMessages && !system_.messagesAt.empty()) message = system_.messagesAt.front();
    // At a tie the end wins over the message. From 100 with 50 to wait, an end at 150 and a
    // message at 150 give kEnded; a message at 120 gives kMessage and leaves the clock at 120.
    if (end && *end <= until && (!message || *end <= *message)) {
      system_.now = std::max(system_.now, *end);
      return detail::WaitEnd::kEnded;
    }
    if (message && *message <= until) {
      // A message may have been due before now; the maximum keeps the clock from going back. The
      // message stays queued until PumpMessages takes it, so another waking wait before that
      // returns at once.
      system_.now = std::max(system_.now, *message);
      return detail::WaitEnd::kMessage;
    }
    system_.now = until;
    return detail::WaitEnd::kElapsed;
  }

  bool Ended() override {
    const std::optional<std::uint64_t> end = EndOfWait();
    return end && *end <= system_.now;
  }

  bool End(bool tree) override {
    system_.ends.push_back(tree);
    // Unlike waitFails this code is kept, so each End is refused, though still recorded.
    if (script_.endFails != 0) {
      system_.lastError = script_.endFails;
      return false;
    }
    // A program that has already ended keeps its own end time and exit code; otherwise ExitCode
    // reports 1 from here on.
    if (!programEnd_ || *programEnd_ > system_.now) {
      programEnd_ = system_.now;
      endedByRun_ = true;
    }
    // Without `tree` the tree's end is left alone, so a wait on the tree goes on after the program
    // itself was ended.
    if (tree && (!treeEnd_ || *treeEnd_ > system_.now)) treeEnd_ = system_.now;
    return true;
  }

  std::optional<std::uint32_t> ExitCode() override {
    if (!programEnd_ || *programEnd_ > system_.now) return std::nullopt;
    return endedByRun_ ? 1u : script_.exitCode;
  }

  void Finish(std::string& output, std::string& error) override {
    if (captureOutput_) output = script_.output;
    if (captureError_) error = script_.error;
  }

 private:
  std::optional<std::uint64_t> EndOfWait() const { return waitForTree_ ? treeEnd_ : programEnd_; }

  FakeSystem& system_;
  ScriptedProgram script_;
  std::uint64_t startedAt_;
  std::optional<std::uint64_t> programEnd_;
  std::optional<std::uint64_t> treeEnd_;
  bool waitForTree_;
  bool captureOutput_;
  bool captureError_;
  bool endedByRun_ = false;
};

}  // namespace

bool FakeSystem::SameVariableName(const std::wstring& a, const std::wstring& b) {
  // The sizes must match first: std::equal reads as many characters of `b` as `a` has.
  return a.size() == b.size() &&
         std::equal(a.begin(), a.end(), b.begin(),
                    [](wchar_t x, wchar_t y) { return std::towupper(x) == std::towupper(y); });
}

std::uint32_t FakeSystem::CheckFolder(const std::wstring& path) {
  if (folders.count(path) != 0) return 0;
  return files.count(path) != 0 ? 267 : 3;
}

std::unique_ptr<detail::StartedProgram> FakeSystem::Start(const detail::StartRequest& request,
                                                          detail::StartFailure& failure) {
  // Recorded before the script is looked at, so refused starts are listed too. The copy still
  // points to the options' streams and can be followed only while those live.
  starts.push_back(request);
  // Unscripted: one that ends at once.
  ScriptedProgram script{.endsAfter = 0};
  if (!programs.empty()) {
    script = std::move(programs.front());
    programs.pop_front();
  }
  if (script.refused) {
    failure = *script.refused;
    return nullptr;
  }
  return std::make_unique<FakeProgram>(*this, std::move(script), request);
}

host::PumpEnd FakeSystem::PumpMessages(const RunOptions&) {
  ++pumps;
  while (!messagesAt.empty() && messagesAt.front() <= now) messagesAt.pop_front();
  if (onPump) onPump();
  return host::PumpEnd::kQueueEmpty;
}

std::string FakeSystem::ToAnsi(const std::wstring& text) {
  std::string converted;
  for (const wchar_t c : text) {
    const auto named = ansi.find(c);
    converted += named != ansi.end() ? named->second : c < 0x80 ? static_cast<char>(c) : '?';
  }
  return converted;
}

std::wstring FakeSystem::ErrorText(std::uint32_t code) {
  return code == 0 ? std::wstring() : L"text " + std::to_wstring(code);
}

}  // namespace runheld::fake
