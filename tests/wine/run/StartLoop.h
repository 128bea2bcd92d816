// What the start tests share: the loop a window's program runs, and a child that runs
// until it is told to quit.
#pragma once

#include <windows.h>

#include <functional>
#include <string>

#include "host/win32/UniqueHandle.h"
#include "run/RunOptions.h"

namespace wine_test {

// Runs this thread's message loop until `done` (asked after every wake) or `milliseconds`
// have passed; whether `done` came.
bool LoopUntil(const std::function<bool()>& done, DWORD milliseconds = 10000);
inline void LoopFor(DWORD milliseconds) {
  LoopUntil([] { return false; }, milliseconds);
}

// The test child tagged for this process and `name`: it runs a minute, or until Quit
// (exit code 1).
class TaggedChild {
 public:
  explicit TaggedChild(const std::wstring& name);
  runheld::RunOptions Options() const;
  bool WaitAlive() const;
  void Quit() const { ::SetEvent(quit_.get()); }

 private:
  std::wstring tag_;
  host::win32::UniqueHandle alive_;
  host::win32::UniqueHandle quit_;
};

}  // namespace wine_test
