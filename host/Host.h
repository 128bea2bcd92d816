// The seam through which the units reach Windows and the forms run time.
//
// A program installs the Win32 host (host/win32/Win32Host.h), which makes the real
// calls; our own tests install a scripted stand-in. The units never include
// <windows.h>; handles and ids cross this interface as plain integers.
#pragma once

#include <cstddef>
#include <cstdint>
#include <optional>
#include <string>

#include "host/Boolean.h"
#include "host/Object.h"
#include "host/RuntimeError.h"
#include "host/Text.h"
#include "host/Variant.h"

#if defined(_WIN32)
#define HOST_CALLBACK __stdcall
#else
#define HOST_CALLBACK
#endif

namespace host {

using ProcessHandle = std::uintptr_t;  // 0 is the null handle
using WindowHandle = std::int32_t;     // a window handle narrowed to 32 bits; 0 is none
using TimerId = std::uintptr_t;        // 0 is no timer

// A Windows timer callback, binary compatible with TIMERPROC: the backend hands it to
// SetTimer as it is. It runs on the user-interface thread from the message loop, so it
// must never let an exception escape.
using TimerProc = void(HOST_CALLBACK*)(void* window, std::uint32_t message, std::uintptr_t timerId,
                                       std::uint32_t time);

// The Windows values that cross the seam, named after their SDK macros, so that the
// logic, the fake and the real backend mean the same numbers without <windows.h>.
namespace win {
constexpr std::uint32_t kSynchronize = 0x100000;
constexpr std::uint32_t kInfinite = 0xFFFFFFFF;
constexpr std::uint32_t kWaitObject0 = 0;
constexpr std::uint32_t kWaitAbandoned = 0x80;
constexpr std::uint32_t kWaitTimeout = 0x102;
constexpr std::uint32_t kWaitFailed = 0xFFFFFFFF;
constexpr std::uint32_t kFormatMessageFromSystem = 0x1000;
constexpr std::uint32_t kFormatMessageIgnoreInserts = 0x200;
constexpr std::uint32_t kWmTimer = 0x113;
constexpr std::uint32_t kUserTimerMinimum = 0xA;  // SetTimer periods below it count as it
constexpr std::uint32_t kUserTimerMaximum = 0x7FFFFFFF;
constexpr std::uint32_t kMaxPath = 260;
// What GetExitCodeProcess gives while the process runs (and for a program that ended
// with that very code).
constexpr std::uint32_t kStillActive = 259;
// The longest command line that CreateProcess takes, without its terminating zero.
constexpr std::size_t kMaxCommandLineLength = 32766;

// System error codes, as LastSystemError reports them.
constexpr std::int32_t kErrorFileNotFound = 2;
constexpr std::int32_t kErrorPathNotFound = 3;
constexpr std::int32_t kErrorAccessDenied = 5;
constexpr std::int32_t kErrorInvalidHandle = 6;
constexpr std::int32_t kErrorInvalidDrive = 15;
constexpr std::int32_t kErrorBadNetpath = 53;
constexpr std::int32_t kErrorBadNetName = 67;
constexpr std::int32_t kErrorInvalidParameter = 87;
constexpr std::int32_t kErrorInsufficientBuffer = 122;
constexpr std::int32_t kErrorInvalidName = 123;
constexpr std::int32_t kErrorBadPathname = 161;
constexpr std::int32_t kErrorFilenameExcedRange = 206;  // the SDK's spelling
constexpr std::int32_t kErrorDirectory = 267;           // not a folder (a working directory)
constexpr std::int32_t kErrorMrMidNotFound = 317;       // no message for that number
constexpr std::int32_t kErrorInvalidWindowHandle = 1400;
}  // namespace win

namespace msgbox {
constexpr std::int32_t kOkOnly = 0;
constexpr std::int32_t kYesNo = 4;
constexpr std::int32_t kOk = 1;
constexpr std::int32_t kYes = 6;
constexpr std::int32_t kNo = 7;
}  // namespace msgbox

constexpr std::uint32_t kLocaleEnglishUs = 1033;

// How long one PumpEvents pass may go on handling events (Host::PumpEvents).
constexpr std::uint32_t kPumpPassMilliseconds = 250;

class Host {
 public:
  virtual ~Host() = default;

  // ---- Windows API, ANSI entry points. Every call below captures the system's
  // last-error code right after it returns, whatever it returned (LastSystemError).

  // OpenProcess(access, inherit, pid): a handle the caller must CloseHandle, or 0.
  virtual ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                                    std::uint32_t processId) = 0;
  // Blocks for at most `milliseconds`; WAIT_OBJECT_0 once the process has ended.
  virtual std::uint32_t WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) = 0;
  virtual std::int32_t CloseHandle(ProcessHandle handle) = 0;
  // GetExitCodeProcess(handle, &exitCode): nonzero with `exitCode` filled, 0 with it left
  // alone. While the process runs it gives 259 (STILL_ACTIVE), so ask once a wait has
  // seen it end. The query needs more access than SYNCHRONIZE: for a handle that
  // OpenProcess gave for the id of a program that LaunchProgram started, the backend
  // answers from the program's own handle, which it keeps until this handle is closed.
  virtual std::int32_t GetExitCodeProcess(ProcessHandle handle, std::uint32_t& exitCode) = 0;
  // Fills `buffer` (ANSI characters, already sized by the caller; `size` counts the
  // terminating zero) and gives the count of characters written, 0 on failure. The
  // buffer's length is left as the caller made it. May raise RuntimeError when the
  // system function cannot be reached.
  virtual std::uint32_t FormatMessageA(std::uint32_t flags, const void* source,
                                       std::uint32_t messageId, std::uint32_t languageId,
                                       std::string& buffer, std::uint32_t size,
                                       const void* arguments) = 0;
  virtual std::int32_t IsWindow(WindowHandle window) = 0;
  virtual std::int32_t IsWindowVisible(WindowHandle window) = 0;
  // The text is converted to the ANSI code page for the call.
  virtual std::int32_t SetWindowTextA(WindowHandle window, const Text& text) = 0;
  // Gives the new timer's id (nonzero) or 0. The callback runs only while the thread
  // handles messages (PumpEvents, modal loops).
  virtual TimerId SetTimer(WindowHandle window, TimerId id, std::uint32_t milliseconds,
                           TimerProc callback) = 0;
  virtual std::int32_t KillTimer(WindowHandle window, TimerId id) = 0;
  // `buffer` holds the file name and is resized to MAX_PATH by the backend; on success
  // it holds the full path up to its terminating zero. No extra folders are searched.
  virtual std::int32_t PathFindOnPathA(std::string& buffer) = 0;
  // The code captured after the latest call above.
  virtual std::int32_t LastSystemError() const = 0;

  // ---- Forms run time.

  // Starts the command line as given (no trimming, no quoting) in a normal window that
  // takes the focus; gives its process id. The new process's id stays valid until the
  // next OpenProcess of that id, the next launch or the host's end, even when the
  // program has ended meanwhile: the backend may hold a handle to it until then, and
  // once that OpenProcess has given a handle, until that handle is closed.
  // Failure: RuntimeError (53 "File not found", 70 "Permission denied", or 5 with the
  // system's reason), with LastSystemError holding the system's code. A command line
  // that the system could not take whole is refused before anything starts, with 5:
  // one holding a zero (LastSystemError 87) or longer than kMaxCommandLineLength (206).
  virtual std::int64_t LaunchProgram(const Text& commandLine) = 0;
  // One bounded pass over the user-interface events that wait for the thread, timer
  // callbacks included, then returns: never "until the queue is empty", which a stream
  // faster than its handler, a filter that posts again or a paint that is never
  // validated would make endless. A pass handles what is pending for at most
  // kPumpPassMilliseconds (one handler may run past it) and gives each due timer its
  // turn; the rest waits for the next pass. So a caller that pumps once per wait sees
  // its program's end within a wait and a pass, and a cancel asked during a pass right
  // after it, whatever the traffic. A quit request seen here is left for the outer
  // message loop. With waits that end for messages, a wait after a pass that left
  // something ends at once.
  virtual void PumpEvents() = 0;
  // Modal box; CR LF in the prompt starts a new line. No title: the application's title.
  // Gives the button pressed (msgbox::kOk, kYes, kNo).
  virtual std::int32_t ShowMessageBox(const Text& prompt, std::int32_t buttons,
                                      const std::optional<Text>& title) = 0;

  // Late-bound property access, dispatched to the object. A null object raises
  // RuntimeError 91; the object raises 438 for a name it lacks.
  virtual void SetPropertyByName(const ObjectRef& object, const Text& name, const Variant& value,
                                 std::uint32_t localeId);
  virtual Variant GetPropertyByName(const ObjectRef& object, const Text& name);
  // True for a control on a form, False for a form (and for no object).
  virtual Boolean IsControl(const ObjectRef& object);
  virtual Text TypeNameOf(const Variant& value);

  // The system's ANSI code page, for the ANSI entry points.
  virtual std::string ToAnsi(const Text& text) const = 0;
  virtual Text FromAnsi(const std::string& ansi) const = 0;
};

// The host that the units call. A program installs one (the Win32 host,
// host/win32/Win32Host.h) on its user-interface thread before the first call of a unit
// and keeps it alive until the last call has returned. There is one for the whole
// program, and no locking.
//
// Current() throws std::logic_error ("host::Current: no host installed") while none is
// installed: a wiring mistake, not a run-time error a caller could trap as one.
Host& Current();
// Installs `host`, or none with nullptr; the caller keeps ownership. Never fails.
void SetCurrent(Host* host);

// Installs `host` for one scope (a test, or a program's main) and puts back whatever
// was installed before, none included, when the scope ends. Never fails.
class ScopedCurrentHost {
 public:
  explicit ScopedCurrentHost(Host& host);
  ~ScopedCurrentHost();
  ScopedCurrentHost(const ScopedCurrentHost&) = delete;
  ScopedCurrentHost& operator=(const ScopedCurrentHost&) = delete;

 private:
  Host* replaced_;
};

}  // namespace host
