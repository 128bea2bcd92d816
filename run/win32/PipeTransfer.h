// One captured or fed standard stream: our end of a pipe, served by overlapped reads
// (or writes) on the calling thread, so that output and error are drained side by side
// by the same waits that watch the program, with no thread of their own.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/win32/UniqueHandle.h"

namespace runheld::win32 {

class PipeTransfer {
 public:
  // Reads from `pipe` (opened for overlapped use) into Taken() until its end.
  static PipeTransfer Reader(host::win32::UniqueHandle pipe, host::win32::UniqueHandle event);
  // Writes `bytes` to `pipe`, then closes it, so that the reader sees its end.
  static PipeTransfer Writer(host::win32::UniqueHandle pipe, host::win32::UniqueHandle event,
                             std::string bytes);
  ~PipeTransfer();
  PipeTransfer(PipeTransfer&& other) noexcept;
  PipeTransfer& operator=(PipeTransfer&&) = delete;
  PipeTransfer(const PipeTransfer&) = delete;
  PipeTransfer& operator=(const PipeTransfer&) = delete;

  bool Done() const { return !pipe_; }
  // Signalled once the pending read or write has completed.
  HANDLE Event() const { return event_.get(); }
  // Takes every completed transfer and starts the next, until one is pending or the
  // pipe has ended (or failed: then it is closed, as at its end).
  void Serve();
  // Takes what has already arrived, then cancels what is pending and closes the pipe.
  void Stop();
  std::string& Taken() { return bytes_; }

 private:
  PipeTransfer(host::win32::UniqueHandle pipe, host::win32::UniqueHandle event, bool reads,
               std::string bytes);
  void Start();
  void Completed(DWORD count);
  void Close();

  host::win32::UniqueHandle pipe_;
  host::win32::UniqueHandle event_;
  bool reads_;
  bool pending_ = false;
  OVERLAPPED overlapped_{};
  std::vector<char> buffer_;  // a reader's
  std::string bytes_;         // what a reader took, or what a writer is to write
  std::size_t written_ = 0;
};

}  // namespace runheld::win32
