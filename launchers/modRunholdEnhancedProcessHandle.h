// Owner of one process handle: closes it exactly once, through the host that opened it.
#pragma once

#include "host/Host.h"

namespace modRunholdEnhanced {

class ProcessHandleOwner {
 public:
  ProcessHandleOwner(host::Host& host, host::ProcessHandle handle)
      : host_(&host), handle_(handle) {}
  ~ProcessHandleOwner() { reset(); }
  ProcessHandleOwner(const ProcessHandleOwner&) = delete;
  ProcessHandleOwner& operator=(const ProcessHandleOwner&) = delete;
  ProcessHandleOwner(ProcessHandleOwner&& other) noexcept
      : host_(other.host_), handle_(other.release()) {}
  ProcessHandleOwner& operator=(ProcessHandleOwner&& other) noexcept {
    if (this != &other) {
      reset();
      host_ = other.host_;
      handle_ = other.release();
    }
    return *this;
  }

  host::ProcessHandle get() const { return handle_; }
  explicit operator bool() const { return handle_ != 0; }
  // Closes now; the run's clean-up has a prescribed order, so it calls this itself.
  void reset() {
    if (handle_ != 0) host_->CloseHandle(release());
  }
  host::ProcessHandle release() {
    const host::ProcessHandle handle = handle_;
    handle_ = 0;
    return handle;
  }

 private:
  host::Host* host_;
  host::ProcessHandle handle_;
};

}  // namespace modRunholdEnhanced
