// What the bench runs: the two units on the real backend, and the raw Win32 calls they
// are measured against, all on the child program of the tests.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <string>

#include "forms/Form.h"
#include "forms/TextBox.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/Win32Host.h"
#include "tests/win32support/UnitCalls.h"

namespace bench {

// The real backend, counting the waits the units make (each one a wake-up).
class CountingHost : public host::win32::Win32Host {
 public:
  // Installed as the program installs it, so the pump does the same work; with
  // `wakeOnMessages`, its waits wake on messages too.
  explicit CountingHost(bool wakeOnMessages = false);
  std::uint32_t WaitForSingleObject(host::ProcessHandle handle,
                                    std::uint32_t milliseconds) override {
    ++waits;
    return Win32Host::WaitForSingleObject(handle, milliseconds);
  }
  std::uint64_t waits = 0;
};

// Starts the command line; gives the new process's handle (null when it did not start).
host::win32::UniqueHandle StartProcess(const std::wstring& commandLine);

// A way of running and waiting that a measurement compares: whether it saw the end.
struct Way {
  const char* name;
  std::function<bool()> run;
};

class Subjects {
 public:
  Subjects();  // installs the host and shows a form with the enhanced unit's text box
  ~Subjects();
  Subjects(const Subjects&) = delete;
  Subjects& operator=(const Subjects&) = delete;

  // Each gives whether the program was seen to end.
  bool Raw(const std::wstring& commandLine);  // CreateProcess, wait without end, close
  // CreateProcess, then a MsgWaitForMultipleObjectsEx loop that pumps on every wake-up
  // until the program ends; counts the wake-ups into `wakeUps`.
  bool MsgWaitLoop(const std::wstring& commandLine, std::uint64_t& wakeUps);
  bool Simple(const std::wstring& commandLine);
  // With `endMessage` empty the unit writes no closing text into its target.
  bool Enhanced(const std::wstring& commandLine, std::int32_t waitMilliseconds = 500,
                const host::Text& endMessage = u"Ended.", std::int32_t cycleSeconds = 1);
  // The enhanced call as a nested caller makes it: its error number.
  std::int32_t EnhancedErrorNumber(const std::wstring& commandLine);

  // Which host the units wait on from now on: the default one, or one whose waits wake
  // on messages (Win32HostOptions::wakeOnMessages).
  void UseWakingWaits(bool waking);
  CountingHost& Host() { return *current_; }
  const std::shared_ptr<forms::TextBox>& Target() const { return target_; }

 private:
  win32_test::EnhancedOutcome CallEnhanced(const std::wstring& commandLine,
                                           std::int32_t waitMilliseconds,
                                           const host::Text& endMessage,
                                           std::int32_t cycleSeconds = 1);

  CountingHost host_;
  CountingHost wakingHost_{true};
  CountingHost* current_ = &host_;
  std::shared_ptr<forms::Form> form_;
  std::shared_ptr<forms::TextBox> target_;
};

}  // namespace bench
