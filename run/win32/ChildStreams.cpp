/*
 * Turns the three stream options of a request into inheritable handles for the program, and adds a
 * PipeTransfer on our end of a pipe for each stream kept in memory. Open works through input,
 * output and error in that order, because error may reuse the handle opened for output, and stops
 * at the first failure. Inherited and ChildEnd have handles to give only between Open and
 * CloseChildEnds.
 */
#include "run/win32/ChildStreams.h"

#include <algorithm>
#include <string>

namespace runheld::win32 {
namespace {

using host::win32::UniqueFileHandle;
using host::win32::UniqueHandle;

// These index childEnds_ and must keep the order of the arrays in Open.
constexpr std::size_t kInput = 0;
constexpr std::size_t kOutput = 1;
constexpr std::size_t kError = 2;
constexpr DWORD kPipeSize = 64 * 1024;

SECURITY_ATTRIBUTES Inheritable() {
  SECURITY_ATTRIBUTES attributes{};
  attributes.nLength = sizeof(attributes);
  attributes.bInheritHandle = TRUE;
  return attributes;
}

UniqueHandle InheritableCopy(HANDLE handle) {
  HANDLE copy = nullptr;
  // DUPLICATE_SAME_ACCESS makes the access argument of 0 unused. Working on a copy leaves the
  // original handle's inheritance as it was and gives the owner something of its own to close.
  if (!::DuplicateHandle(::GetCurrentProcess(), handle, ::GetCurrentProcess(), &copy, 0, TRUE,
                         DUPLICATE_SAME_ACCESS)) {
    return {};
  }
  return UniqueHandle(copy);
}

// A CreateFile result (INVALID_HANDLE_VALUE on failure) in a null-is-none owner.
UniqueHandle FromFile(HANDLE file) {
  UniqueFileHandle owner(file);
  // Released from the one owner as the other takes it, so the handle is closed once.
  return owner ? UniqueHandle(owner.release()) : UniqueHandle();
}

// A pipe of a name of its own: ours overlapped, the program's plain and inheritable.
// Anonymous pipes know no overlapped reads.
bool MakePipe(bool programReads, UniqueHandle& ours, UniqueHandle& theirs) {
  static LONG made = 0;
  // The counter tells apart pipes made within one clock tick, and is interlocked because starts
  // may run on several threads.
  const std::wstring name = L"\\\\.\\pipe\\runheld." + std::to_wstring(::GetCurrentProcessId()) +
                            L"." + std::to_wstring(::InterlockedIncrement(&made)) + L"." +
                            std::to_wstring(::GetTickCount64());
  // The direction is seen from our end: a program that reads needs us to write.
  const DWORD direction = programReads ? PIPE_ACCESS_OUTBOUND : PIPE_ACCESS_INBOUND;
  // Null security attributes keep our end from being inherited. A program holding a copy of our
  // writing end would never see its own input end.
  ours = FromFile(::CreateNamedPipeW(
      name.c_str(), direction | FILE_FLAG_OVERLAPPED | FILE_FLAG_FIRST_PIPE_INSTANCE,
      PIPE_TYPE_BYTE | PIPE_READMODE_BYTE | PIPE_WAIT, 1, kPipeSize, kPipeSize, 0, nullptr));
  if (!ours) return false;
  SECURITY_ATTRIBUTES attributes = Inheritable();
  // Opening the only instance connects it, so no ConnectNamedPipe is needed.
  theirs = FromFile(::CreateFileW(name.c_str(), programReads ? GENERIC_READ : GENERIC_WRITE, 0,
                                  &attributes, OPEN_EXISTING, 0, nullptr));
  return static_cast<bool>(theirs);
}

DWORD StandardHandleOf(std::size_t stream) {
  if (stream == kInput) return STD_INPUT_HANDLE;
  return stream == kOutput ? STD_OUTPUT_HANDLE : STD_ERROR_HANDLE;
}

}  // namespace

bool ChildStreams::Open(const detail::StartRequest& request, detail::StartFailure& failure) {
  const Stream* streams[] = {request.input, request.output, request.error};
  for (const Stream* stream : streams) {
    if (stream != nullptr && stream->kind != Stream::Kind::kInherit) redirected_ = true;
  }
  if (!redirected_) return true;
  const Problem problems[] = {Problem::kInput, Problem::kOutput, Problem::kError};
  const Stream inherit;
  // One redirected stream is enough to open all three, since the program is given its standard
  // handles as a set; those left alone become copies of ours.
  for (std::size_t i = 0; i < 3; ++i) {
    if (!OpenOne(i, streams[i] != nullptr ? *streams[i] : inherit, request)) {
      failure = {problems[i], ::GetLastError()};
      return false;
    }
  }
  return true;
}

bool ChildStreams::OpenOne(std::size_t stream, const Stream& options,
                           const detail::StartRequest& request) {
  UniqueHandle& end = childEnds_[stream];
  SECURITY_ATTRIBUTES attributes = Inheritable();
  switch (options.kind) {
    case Stream::Kind::kInherit: {
      // A process without that handle (a GUI program's) gives the program none either.
      const HANDLE own = ::GetStdHandle(StandardHandleOf(stream));
      // Not a failure: the end stays null and the start goes on.
      if (own == nullptr || own == INVALID_HANDLE_VALUE) return true;
      end = InheritableCopy(own);
      return static_cast<bool>(end);
    }
    case Stream::Kind::kNull:
      end = FromFile(::CreateFileW(L"NUL", GENERIC_READ | GENERIC_WRITE,
                                   FILE_SHARE_READ | FILE_SHARE_WRITE, &attributes, OPEN_EXISTING,
                                   0, nullptr));
      return static_cast<bool>(end);
    case Stream::Kind::kFile:
    case Stream::Kind::kAppend: {
      // Output and error to the same file share one handle, so one does not write over
      // the other.
      if (stream == kError && request.output != nullptr && request.output->kind == options.kind &&
          request.output->file == options.file && childEnds_[kOutput]) {
        end = InheritableCopy(childEnds_[kOutput].get());
        return static_cast<bool>(end);
      }
      const bool append = options.kind == Stream::Kind::kAppend;
      // FILE_APPEND_DATA without the right to write elsewhere puts each write at the file's
      // present end, even when others write to it too.
      const DWORD access = stream == kInput ? GENERIC_READ
                           : append         ? FILE_APPEND_DATA | SYNCHRONIZE
                                            : GENERIC_WRITE;
      // Input is opened for reading whether the kind is kFile or kAppend, and the file must exist.
      const DWORD disposition = stream == kInput ? OPEN_EXISTING
                                : append         ? OPEN_ALWAYS
                                                 : CREATE_ALWAYS;
      end = FromFile(::CreateFileW(options.file.c_str(), access, FILE_SHARE_READ | FILE_SHARE_WRITE,
                                   &attributes, disposition, FILE_ATTRIBUTE_NORMAL, nullptr));
      return static_cast<bool>(end);
    }
    case Stream::Kind::kHandle:
      end = InheritableCopy(options.handle);
      return static_cast<bool>(end);
    case Stream::Kind::kMemory: {
      UniqueHandle ours;
      if (!MakePipe(stream == kInput, ours, end)) return false;
      // Manual reset, so that a wait that sees the event does not use up the signal before the
      // transfer's result is fetched.
      UniqueHandle event(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
      if (!event) return false;
      if (stream == kInput) {
        transfers_.push_back(
            PipeTransfer::Writer(std::move(ours), std::move(event), options.input));
      } else {
        // The index is kept because only streams in memory have a transfer: with input and error
        // in memory, error is at 1 and output stays -1.
        transfers_.push_back(PipeTransfer::Reader(std::move(ours), std::move(event)));
        (stream == kOutput ? outputTransfer_ : errorTransfer_) =
            static_cast<int>(transfers_.size() - 1);
      }
      return true;
    }
  }
  ::SetLastError(ERROR_INVALID_PARAMETER);
  return false;
}

std::vector<HANDLE> ChildStreams::Inherited() const {
  std::vector<HANDLE> handles;
  for (const UniqueHandle& end : childEnds_) {
    // Streams without a handle are left out, so there may be fewer than three.
    if (end && std::find(handles.begin(), handles.end(), end.get()) == handles.end()) {
      handles.push_back(end.get());
    }
  }
  return handles;
}

void ChildStreams::CloseChildEnds() {
  // A captured pipe reports its end only when no writing handle is left; one kept here would hold
  // the reader waiting after the program has gone.
  for (UniqueHandle& end : childEnds_) end.reset();
}

}  // namespace runheld::win32
