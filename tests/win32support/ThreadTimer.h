// A thread timer (no window), stopped when its owner goes.
#pragma once

#include <windows.h>

namespace win32_test {

class ThreadTimer {
 public:
  ThreadTimer(UINT milliseconds, TIMERPROC callback)
      : id_(::SetTimer(nullptr, 0, milliseconds, callback)) {}
  ~ThreadTimer() { ::KillTimer(nullptr, id_); }
  ThreadTimer(const ThreadTimer&) = delete;
  ThreadTimer& operator=(const ThreadTimer&) = delete;
  UINT_PTR Id() const { return id_; }

 private:
  UINT_PTR id_;
};

}  // namespace win32_test
