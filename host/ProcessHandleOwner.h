// Owner of one process handle from Host::OpenProcess: closes it exactly once, through
// the host that opened it. A run calls reset() at its own step of clean-up; the
// destructor only covers an exception that unwinds past the run.
#pragma once

#include "host/Host.h"

namespace host {

// Named as the Win32 owners are (host/win32/UniqueHandle.h): get, reset.
class ProcessHandleOwner {
 public:
  ProcessHandleOwner(Host& host, ProcessHandle handle) : host_(&host), handle_(handle) {}
  ~ProcessHandleOwner() {
    try {
      reset();
    } catch (...) {
      // A destructor must not throw; the handle is gone either way.
    }
  }
  ProcessHandleOwner(const ProcessHandleOwner&) = delete;
  ProcessHandleOwner& operator=(const ProcessHandleOwner&) = delete;

  ProcessHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // The result is not looked at: there is nothing left to do about a failed close.
  void reset() {
    if (handle_ == 0) return;
    const ProcessHandle handle = handle_;
    handle_ = 0;
    host_->CloseHandle(handle);
  }

 private:
  Host* host_;
  ProcessHandle handle_;
};

}  // namespace host
