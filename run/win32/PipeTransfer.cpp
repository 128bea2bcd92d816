#include "run/win32/PipeTransfer.h"

#include <algorithm>
#include <utility>

namespace runheld::win32 {
namespace {

using host::win32::UniqueHandle;

// As much as the pipe holds (ChildStreams makes them of this size): each read takes
// whatever is there.
constexpr DWORD kReadSize = 64 * 1024;
// A write of input goes in parts, so that none is larger than a DWORD counts.
constexpr std::size_t kWriteSize = 1024 * 1024;

}  // namespace

PipeTransfer::PipeTransfer(UniqueHandle pipe, UniqueHandle event, bool reads, std::string bytes)
    : pipe_(std::move(pipe)), event_(std::move(event)), reads_(reads), bytes_(std::move(bytes)) {
  if (reads_) buffer_.resize(kReadSize);
}

PipeTransfer PipeTransfer::Reader(UniqueHandle pipe, UniqueHandle event) {
  return PipeTransfer(std::move(pipe), std::move(event), true, {});
}

PipeTransfer PipeTransfer::Writer(UniqueHandle pipe, UniqueHandle event, std::string bytes) {
  PipeTransfer writer(std::move(pipe), std::move(event), false, std::move(bytes));
  if (writer.bytes_.empty()) writer.Close();
  return writer;
}

// Moved only while nothing is pending (before the first Serve): the system holds the
// address of the OVERLAPPED and the buffer of a pending transfer.
PipeTransfer::PipeTransfer(PipeTransfer&& other) noexcept
    : pipe_(std::move(other.pipe_)),
      event_(std::move(other.event_)),
      reads_(other.reads_),
      buffer_(std::move(other.buffer_)),
      bytes_(std::move(other.bytes_)),
      written_(other.written_) {}

PipeTransfer::~PipeTransfer() { Stop(); }

void PipeTransfer::Start() {
  overlapped_ = OVERLAPPED{};
  overlapped_.hEvent = event_.get();
  BOOL done;
  if (reads_) {
    done = ::ReadFile(pipe_.get(), buffer_.data(), kReadSize, nullptr, &overlapped_);
  } else {
    const std::size_t part = std::min(bytes_.size() - written_, kWriteSize);
    done = ::WriteFile(pipe_.get(), bytes_.data() + written_, static_cast<DWORD>(part), nullptr,
                       &overlapped_);
  }
  // Done at once or pending, its result comes the same way, from GetOverlappedResult.
  if (done || ::GetLastError() == ERROR_IO_PENDING) {
    pending_ = true;
  } else {
    Close();  // ERROR_BROKEN_PIPE: the other end has gone
  }
}

void PipeTransfer::Serve() {
  while (!Done()) {
    if (pending_) {
      DWORD count = 0;
      if (!::GetOverlappedResult(pipe_.get(), &overlapped_, &count, FALSE)) {
        if (::GetLastError() == ERROR_IO_INCOMPLETE) return;
        pending_ = false;
        Close();
        return;
      }
      pending_ = false;
      Completed(count);
      if (Done()) return;
    }
    Start();
  }
}

void PipeTransfer::Completed(DWORD count) {
  if (reads_) {
    bytes_.append(buffer_.data(), count);
    return;
  }
  written_ += count;
  if (written_ >= bytes_.size()) Close();
}

void PipeTransfer::Stop() {
  if (Done()) return;
  if (reads_) Serve();
  if (pending_) {
    ::CancelIo(pipe_.get());
    DWORD count = 0;
    // Waits for the cancel to land: the system must be done with the buffer.
    if (::GetOverlappedResult(pipe_.get(), &overlapped_, &count, TRUE)) Completed(count);
    pending_ = false;
  }
  Close();
}

void PipeTransfer::Close() {
  pipe_.reset();
  if (!reads_) bytes_.clear();
}

}  // namespace runheld::win32
