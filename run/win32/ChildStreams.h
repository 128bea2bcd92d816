// The standard handles a program starts with, as its options say, and our ends of the
// pipes of those that are captured or fed from memory.
#pragma once

#include <windows.h>

#include <array>
#include <vector>

#include "host/win32/UniqueHandle.h"
#include "run/System.h"
#include "run/win32/PipeTransfer.h"

namespace runheld::win32 {

class ChildStreams {
 public:
  // False with `failure` naming the stream and the system's code.
  bool Open(const detail::StartRequest& request, detail::StartFailure& failure);
  // Whether any stream is other than this process's: only then does the program get
  // handles of ours.
  bool Redirected() const { return redirected_; }
  // The program's input, output and error handles (inheritable; null: none).
  HANDLE ChildEnd(std::size_t stream) const { return childEnds_[stream].get(); }
  // Each handle the program inherits, once.
  std::vector<HANDLE> Inherited() const;
  // The program has them now; ours go.
  void CloseChildEnds();
  std::vector<PipeTransfer> TakeTransfers() { return std::move(transfers_); }
  // Which transfer (index into TakeTransfers) captures output and error, or -1.
  int OutputTransfer() const { return outputTransfer_; }
  int ErrorTransfer() const { return errorTransfer_; }

 private:
  bool OpenOne(std::size_t stream, const Stream& options, const detail::StartRequest& request);

  std::array<host::win32::UniqueHandle, 3> childEnds_;
  std::vector<PipeTransfer> transfers_;
  int outputTransfer_ = -1;
  int errorTransfer_ = -1;
  bool redirected_ = false;
};

}  // namespace runheld::win32
