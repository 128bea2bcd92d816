// The host's construction and the Windows API calls of the seam, each capturing its
// last error. The forms run time's services have a file each: Win32HostLaunch.cpp,
// Win32HostWait.cpp, Win32HostPump.cpp, Win32HostBoxes.cpp, Win32HostAnsi.cpp.
#include "host/win32/Win32Host.h"

#include <windows.h>
// Needs windows.h first.
#include <shlwapi.h>

#include <string>
#include <utility>
#include <vector>

#include "host/QueueLook.h"
#include "host/win32/BoxDefaults.h"
#include "host/win32/LaunchedPrograms.h"
#include "host/win32/ProcessHandleCast.h"
#include "host/win32/WindowHandleCast.h"

namespace host::win32 {
namespace {

// The logic and the fake spell these values through host::win and host::msgbox, without
// <windows.h>; here they meet the system's own.
static_assert(sizeof(ProcessHandle) == sizeof(HANDLE));
static_assert(sizeof(TimerId) == sizeof(UINT_PTR));
static_assert(win::kSynchronize == SYNCHRONIZE);
static_assert(win::kInfinite == INFINITE);
static_assert(win::kWaitObject0 == WAIT_OBJECT_0);
static_assert(win::kWaitAbandoned == WAIT_ABANDONED);
static_assert(win::kWaitTimeout == WAIT_TIMEOUT);
static_assert(win::kWaitFailed == WAIT_FAILED);
static_assert(win::kFormatMessageFromSystem == FORMAT_MESSAGE_FROM_SYSTEM);
static_assert(win::kFormatMessageIgnoreInserts == FORMAT_MESSAGE_IGNORE_INSERTS);
static_assert(win::kWmTimer == WM_TIMER);
static_assert(win::kUserTimerMinimum == USER_TIMER_MINIMUM);
static_assert(win::kUserTimerMaximum == USER_TIMER_MAXIMUM);
static_assert(win::kMaxPath == MAX_PATH);
static_assert(win::kStillActive == STILL_ACTIVE);
static_assert(win::kMaxCommandLineLength == UNICODE_STRING_MAX_CHARS - 1);  // less its zero
static_assert(win::kErrorFileNotFound == ERROR_FILE_NOT_FOUND);
static_assert(win::kErrorPathNotFound == ERROR_PATH_NOT_FOUND);
static_assert(win::kErrorAccessDenied == ERROR_ACCESS_DENIED);
static_assert(win::kErrorInvalidHandle == ERROR_INVALID_HANDLE);
static_assert(win::kErrorInvalidDrive == ERROR_INVALID_DRIVE);
static_assert(win::kErrorBadNetpath == ERROR_BAD_NETPATH);
static_assert(win::kErrorBadNetName == ERROR_BAD_NET_NAME);
static_assert(win::kErrorInvalidParameter == ERROR_INVALID_PARAMETER);
static_assert(win::kErrorInsufficientBuffer == ERROR_INSUFFICIENT_BUFFER);
static_assert(win::kErrorInvalidName == ERROR_INVALID_NAME);
static_assert(win::kErrorBadPathname == ERROR_BAD_PATHNAME);
static_assert(win::kErrorFilenameExcedRange == ERROR_FILENAME_EXCED_RANGE);
static_assert(win::kErrorDirectory == ERROR_DIRECTORY);
static_assert(win::kErrorMrMidNotFound == ERROR_MR_MID_NOT_FOUND);
static_assert(win::kErrorInvalidWindowHandle == ERROR_INVALID_WINDOW_HANDLE);
static_assert(msgbox::kOkOnly == MB_OK);
static_assert(msgbox::kYesNo == MB_YESNO);
static_assert(msgbox::kOk == IDOK);
static_assert(msgbox::kYes == IDYES);
static_assert(msgbox::kNo == IDNO);
static_assert(kLocaleEnglishUs == MAKELANGID(LANG_ENGLISH, SUBLANG_ENGLISH_US));

}  // namespace

Win32Host::Win32Host() : Win32Host(Win32HostOptions{}) {}

Win32Host::Win32Host(Win32HostOptions options)
    : options_(std::move(options)),
      queueLook_(std::make_unique<QueueLook>()),
      launched_(std::make_unique<LaunchedPrograms>()) {
  if (options_.appTitle.empty()) options_.appTitle = ProgramFileTitle();
  if (!options_.boxOwner) options_.boxOwner = &DefaultBoxOwner;
}

Win32Host::~Win32Host() = default;

void Win32Host::CaptureLastError() {
  lastSystemError_ = static_cast<std::int32_t>(::GetLastError());
}

ProcessHandle Win32Host::OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                     std::uint32_t processId) {
  HANDLE process = ::OpenProcess(desiredAccess, inheritHandle ? TRUE : FALSE, processId);
  CaptureLastError();
  launched_->Opened(processId, process);
  return reinterpret_cast<ProcessHandle>(process);
}

std::int32_t Win32Host::CloseHandle(ProcessHandle handle) {
  BOOL closed = ::CloseHandle(ToHandle(handle));
  CaptureLastError();
  launched_->Closed(ToHandle(handle));
  return closed;
}

std::int32_t Win32Host::GetExitCodeProcess(ProcessHandle handle, std::uint32_t& exitCode) {
  HANDLE program = launched_->ProgramHandleFor(ToHandle(handle));
  DWORD code = 0;
  BOOL done = ::GetExitCodeProcess(program != nullptr ? program : ToHandle(handle), &code);
  CaptureLastError();
  if (done) exitCode = code;
  return done;
}

std::uint32_t Win32Host::FormatMessageA(std::uint32_t flags, const void* source,
                                        std::uint32_t messageId, std::uint32_t languageId,
                                        std::string& buffer, std::uint32_t size,
                                        const void* arguments) {
  // The system writes into a buffer of exactly `size`, whatever the caller's string
  // holds; only the characters it wrote are copied back.
  std::vector<char> written(size == 0 ? 1 : size, '\0');
  DWORD count = ::FormatMessageA(flags, source, messageId, languageId, written.data(), size,
                                 static_cast<va_list*>(const_cast<void*>(arguments)));
  CaptureLastError();
  if (count > size) count = 0;  // never trust a count past the buffer
  if (buffer.size() < count) buffer.resize(count);
  buffer.replace(0, count, written.data(), count);
  return count;
}

std::int32_t Win32Host::IsWindow(WindowHandle window) {
  BOOL exists = ::IsWindow(ToHwnd(window));
  CaptureLastError();
  return exists;
}

std::int32_t Win32Host::IsWindowVisible(WindowHandle window) {
  BOOL visible = ::IsWindowVisible(ToHwnd(window));
  CaptureLastError();
  return visible;
}

std::int32_t Win32Host::SetWindowTextA(WindowHandle window, const Text& text) {
  std::string ansi = ToAnsi(text);
  BOOL done = ::SetWindowTextA(ToHwnd(window), ansi.c_str());
  CaptureLastError();
  return done;
}

TimerId Win32Host::SetTimer(WindowHandle window, TimerId id, std::uint32_t milliseconds,
                            TimerProc callback) {
  // host::TimerProc is declared with TIMERPROC's arguments and calling convention.
  UINT_PTR timer =
      ::SetTimer(ToHwnd(window), id, milliseconds, reinterpret_cast<TIMERPROC>(callback));
  CaptureLastError();
  return timer;
}

std::int32_t Win32Host::KillTimer(WindowHandle window, TimerId id) {
  BOOL stopped = ::KillTimer(ToHwnd(window), id);
  CaptureLastError();
  return stopped;
}

std::int32_t Win32Host::PathFindOnPathA(std::string& buffer) {
  // The system writes up to MAX_PATH characters into the buffer; a longer name could
  // not be searched without overrunning it.
  if (buffer.size() >= win::kMaxPath) {
    lastSystemError_ = win::kErrorFilenameExcedRange;
    return 0;
  }
  buffer.resize(win::kMaxPath, '\0');
  BOOL found = ::PathFindOnPathA(&buffer[0], nullptr);
  CaptureLastError();
  // A path longer than the buffer in the code page (double-byte characters) is still a
  // find, but the system leaves the buffer full and unterminated.
  const std::size_t end = buffer.find('\0');
  if (end != std::string::npos) buffer.resize(end);
  return found;
}

}  // namespace host::win32
