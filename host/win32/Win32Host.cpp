#include "host/win32/Win32Host.h"

#include <windows.h>
// Needs windows.h first.
#include <shlwapi.h>

#include <algorithm>
#include <climits>
#include <string>
#include <utility>
#include <vector>

#include "host/LaunchFailure.h"
#include "host/win32/LaunchedPrograms.h"
#include "host/win32/ProcessTree.h"
#include "host/win32/QueueWait.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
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

HANDLE ToHandle(ProcessHandle handle) { return reinterpret_cast<HANDLE>(handle); }

static_assert(static_cast<int>(StartWindow::kHide) == SW_HIDE);
static_assert(static_cast<int>(StartWindow::kNormalFocus) == SW_SHOWNORMAL);
static_assert(static_cast<int>(StartWindow::kMinimizedFocus) == SW_SHOWMINIMIZED);
static_assert(static_cast<int>(StartWindow::kMaximizedFocus) == SW_SHOWMAXIMIZED);
static_assert(static_cast<int>(StartWindow::kNormalNoFocus) == SW_SHOWNOACTIVATE);

// A value outside the enumeration (a cast number) would reach the system cut to the 16
// bits of wShowWindow: 65536 asked for a hidden window.
bool IsStartWindow(StartWindow window) {
  switch (window) {
    case StartWindow::kHide:
    case StartWindow::kNormalFocus:
    case StartWindow::kMinimizedFocus:
    case StartWindow::kMaximizedFocus:
    case StartWindow::kNormalNoFocus:
    case StartWindow::kMinimizedNoFocus:
      return true;
  }
  return false;
}

// The longest current directory the system takes: MAX_PATH with room for the backslash it
// adds and the zero. A longer one that exists failed with ERROR_INVALID_NAME, which the
// run time's numbers read as "File not found".
constexpr std::size_t kMaxWorkingDirectoryLength = MAX_PATH - 2;
static_assert(kMaxWorkingDirectoryLength == 258, "the length that the refusal's text names");

WORD ShowCommandOf(StartWindow window) {
  // The run time's "minimized without focus" (6) is SW_MINIMIZE, which would activate
  // another window; the system's own for it is SW_SHOWMINNOACTIVE.
  if (window == StartWindow::kMinimizedNoFocus) return SW_SHOWMINNOACTIVE;
  return static_cast<WORD>(window);
}

// The callers know only OK, Yes and No. A box dismissed with Escape or its close button
// (Wine offers both on a Yes/No box) or one that could not be shown gave no consent, so
// it answers No; an OK box has nothing else to answer.
std::int32_t AnswerOfBox(int pressed, bool yesNo) {
  if (!yesNo) return msgbox::kOk;
  return pressed == IDYES ? msgbox::kYes : msgbox::kNo;
}

// Modal to its owner while there is one (the owner takes no input until the box is
// answered); with none, modal to the thread, so a command that finishes after its
// window has gone still shows its box.
int ShowModalMessageBox(HWND owner, const wchar_t* prompt, const wchar_t* caption, UINT buttons) {
  UINT modality = owner != nullptr ? MB_APPLMODAL : MB_TASKMODAL;
  return ::MessageBoxW(owner, prompt, caption, buttons | modality);
}

// The program's file name without folder and extension, as a program that names no
// title of its own is known.
Text ProgramFileTitle() {
  // The system cuts the name short, with ERROR_INSUFFICIENT_BUFFER on Vista and later
  // (and Wine), when it does not fit; only what fits in the buffer is read.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};  // the longest path the system knows
    path.resize(path.size() * 2);
  }
  path.erase(0, path.find_last_of(L"\\/:") + 1);
  const std::size_t dot = path.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) path.resize(dot);
  return FromWide(path);
}

int CheckedLength(std::size_t length) {
  if (length > static_cast<std::size_t>(INT_MAX)) {
    throw StandardRuntimeError(run_error::kOverflow);
  }
  return static_cast<int>(length);
}

BOOL CALLBACK TakeFirstVisible(HWND window, LPARAM found) {
  if (!::IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

// The thread's active window, or, when it has none, its first visible top-level window
// in the system's list (topmost first): a program that the caller started takes the
// activation with it (under Wine GetActiveWindow is then 0), and the caller's window
// should still own the next box.
HWND DefaultBoxOwner() {
  if (HWND active = ::GetActiveWindow()) return active;
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &TakeFirstVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

// One pump's pass: how long it has dispatched, and the messages that the system makes
// when they are taken (a paint, a timer), which come again for as long as their cause
// lasts, so that a pass tells them apart by window and id.
class PumpPass {
 public:
  bool PaintedBefore(HWND window) { return !Note(painted_, window); }
  bool TimedBefore(HWND window, WPARAM id) { return !Note(timers_, std::make_pair(window, id)); }
  // The pass's share of the thread: what is left waits for the next pump.
  bool Spent() const { return ::GetTickCount() - start_ >= kPumpPassMilliseconds; }

 private:
  template <typename Item>
  static bool Note(std::vector<Item>& seen, const Item& item) {
    if (std::find(seen.begin(), seen.end(), item) != seen.end()) return false;
    seen.push_back(item);
    return true;
  }

  DWORD start_ = ::GetTickCount();
  std::vector<HWND> painted_;
  std::vector<std::pair<HWND, WPARAM>> timers_;
};

}  // namespace

Win32Host::Win32Host() : Win32Host(Win32HostOptions{}) {}

Win32Host::Win32Host(Win32HostOptions options)
    : options_(std::move(options)), launched_(std::make_unique<LaunchedPrograms>()) {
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

std::uint32_t Win32Host::WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) {
  HANDLE treeEnd = launched_->TreeEndFor(ToHandle(handle));
  HANDLE waitable = treeEnd != nullptr ? treeEnd : ToHandle(handle);
  if (options_.wakeOnMessages) return WaitWakingOnMessages(waitable, milliseconds);
  DWORD result = ::WaitForSingleObject(waitable, milliseconds);
  CaptureLastError();
  return result;
}

std::uint32_t Win32Host::WaitWakingOnMessages(void* waitable, std::uint32_t milliseconds) {
  // Right after our pump, whatever is left in the queue is what it could not take (a
  // quit it left for the outer loop): only news may end the wait, or it would end at
  // once again and again. Otherwise the caller's own code looked last and may have seen
  // messages without taking them: any message in the queue ends the wait.
  const bool newOnly = pumpLookedLast_;
  pumpLookedLast_ = false;
  HANDLE handle = waitable;
  const DWORD result = WaitOrMessage(1, &handle, milliseconds, newOnly);
  CaptureLastError();
  // The handle comes first: a program that has ended is seen before any message.
  return result == WAIT_OBJECT_0 + 1 ? WAIT_TIMEOUT : result;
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

std::int64_t Win32Host::LaunchProgram(const Text& commandLine) {
  launched_->ForgetUnopened();
  lastLaunchedProcessId_ = 0;
  // The caller's code has run since any pump of ours (the previous run's last one): it
  // may have looked at messages without taking them, which only a look at the whole
  // queue sees, so the first wait of this run must end for them.
  pumpLookedLast_ = false;
  const LaunchSettings& settings = options_.launch;
  // A zero would silently cut the command line short.
  if (commandLine.find(u'\0') != Text::npos) {
    lastSystemError_ = win::kErrorInvalidParameter;
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  // Windows refuses a longer line; Wine starts the program with the line cut short,
  // which would run another command than the one the caller stores and shows.
  if (commandLine.size() > win::kMaxCommandLineLength) {
    lastSystemError_ = win::kErrorFilenameExcedRange;
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  if (settings.workingDirectory.find(u'\0') != Text::npos) {
    lastSystemError_ = win::kErrorInvalidParameter;
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  if (settings.workingDirectory.size() > kMaxWorkingDirectoryLength) {
    lastSystemError_ = win::kErrorFilenameExcedRange;
    throw RuntimeError(run_error::kInvalidProcedureCall,
                       u"Invalid procedure call or argument: the working directory is longer "
                       u"than the system takes (258 characters)");
  }
  if (!IsStartWindow(settings.startWindow)) {
    lastSystemError_ = win::kErrorInvalidParameter;
    const std::string number = std::to_string(static_cast<std::int32_t>(settings.startWindow));
    throw RuntimeError(run_error::kInvalidProcedureCall,
                       u"Invalid procedure call or argument: start window " +
                           Text(number.begin(), number.end()) + u" is none of 0, 1, 2, 3, 4 and 6");
  }
  // CreateProcessW may write into the command line, so it gets a copy of its own.
  std::vector<wchar_t> mutableCommandLine(commandLine.begin(), commandLine.end());
  mutableCommandLine.push_back(L'\0');

  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESHOWWINDOW;
  startup.wShowWindow = ShowCommandOf(settings.startWindow);
  const wchar_t* directory =
      settings.workingDirectory.empty() ? nullptr : WidePointer(settings.workingDirectory);
  // Suspended until it has joined its job: running, it could start a process of its own
  // before the assignment, which would be outside the job and end no wait, so that the
  // wait for the tree would end while that one still ran.
  const DWORD creation = settings.waitForProcessTree ? CREATE_SUSPENDED : 0;
  UniqueProcessInformation started;
  BOOL ok = ::CreateProcessW(nullptr, mutableCommandLine.data(), nullptr, nullptr, FALSE, creation,
                             nullptr, directory, &startup, started.put());
  CaptureLastError();
  if (!ok) throw StandardRuntimeError(LaunchFailureNumber(lastSystemError_));

  std::unique_ptr<ProcessTree> tree;
  if (settings.waitForProcessTree) {
    // It has not run a single instruction of its own: a failure here ends it, which
    // undoes the launch.
    tree = ProcessTree::HoldAndResume(started.get());
    if (!tree) {
      CaptureLastError();
      throw StandardRuntimeError(LaunchFailureNumber(lastSystemError_));
    }
  }

  // The callers wait through a handle of their own from OpenProcess; this one keeps the
  // id from being freed until then, and answers for the exit code afterwards.
  const DWORD processId = started.get().dwProcessId;
  launched_->Started(processId, started.TakeProcess(), std::move(tree));
  lastLaunchedProcessId_ = processId;
  return processId;
}

// A wait that is not a wait for messages leaves the thread's window-system events unread
// (under Wine, what the X server sent: focus moves among them), and the pump's first
// look takes input before them. Input put straight into the queue (SendInput) then
// overtakes a focus move that came before it: a press on the title bar or the close box
// starts the system's loop, and the stale focus-out read inside it cancels the loop's
// capture (WM_CANCELMODE), or gives the front to the desktop, so that the release goes
// elsewhere and the loop waits for ever. A look for sent messages alone takes, in the
// order they happened, what other threads sent (an activation from outside among them),
// then the window system's events, and leaves the input queued.
void Win32Host::ReadWindowSystemEvents() {
  MSG message;
  ::PeekMessageW(&message, nullptr, 0, 0, PM_NOREMOVE | PM_QS_SENDMESSAGE);
}

void Win32Host::PumpEvents() {
  if (!options_.wakeOnMessages) ReadWindowSystemEvents();
  PumpPass pass;
  MSG message;
  bool onlyUnvalidatedPaintLeft = false;
  for (;;) {
    if (!::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE)) {
      pumpLookedLast_ = true;  // the queue is empty: only news may end a wait
      return;
    }
    if (message.message == WM_QUIT) {
      ::PostQuitMessage(static_cast<int>(message.wParam));
      // The quit just posted again counts as news to the queue; marked as seen, it
      // ends no wait that only news may end.
      if (options_.wakeOnMessages) MarkQueueSeen();
      pumpLookedLast_ = true;
      return;
    }
    // The system makes a paint whenever nothing posted and no input waits, for as long
    // as the window has not validated it: a second one for the same window in a pass is
    // the same paint, its handler having left it, and all that is left are such paints
    // and timers.
    if (message.message == WM_PAINT && pass.PaintedBefore(message.hwnd)) {
      onlyUnvalidatedPaintLeft = true;
      break;
    }
    Dispatch(message);
    if (message.message == WM_TIMER && pass.TimedBefore(message.hwnd, message.wParam)) {
      pumpLookedLast_ = false;  // a timer whose handler outlasts its period
      return;
    }
    if (pass.Spent()) break;
  }
  // Stopped with messages left. Posted messages and input come before timers, so a
  // stream of them, or a paint that is never validated, would hold the timers back for
  // as long as it lasts (a cancel asked by one among them): they get a turn of their
  // own, each once.
  bool timersRan = false;
  while (::PeekMessageW(&message, nullptr, WM_TIMER, WM_TIMER, PM_REMOVE)) {
    timersRan = true;
    Dispatch(message);
    if (pass.TimedBefore(message.hwnd, message.wParam)) break;
  }
  // A paint that its window never validates is what the pump cannot take: it wakes no
  // further wait, unless a timer's handler may have posted something meanwhile. Anything
  // else left (the rest of a stream) ends the next wait at once.
  pumpLookedLast_ = onlyUnvalidatedPaintLeft && !timersRan;
}

void Win32Host::Dispatch(tagMSG& message) {
  if (!options_.messageFilter || !options_.messageFilter(message)) {
    ::TranslateMessage(&message);
    ::DispatchMessageW(&message);
  }
}

std::int32_t Win32Host::ShowMessageBox(const Text& prompt, std::int32_t buttons,
                                       const std::optional<Text>& title) {
  pumpLookedLast_ = false;  // a box runs a message loop of its own
  const Text& caption = title ? *title : options_.appTitle;
  const bool yesNo = buttons == msgbox::kYesNo;
  if (options_.boxReceiver) {
    return AnswerOfBox(
        options_.boxReceiver(caption, prompt, yesNo ? msgbox::kYesNo : msgbox::kOkOnly), yesNo);
  }
  return AnswerOfBox(ShowModalMessageBox(options_.boxOwner(), WidePointer(prompt),
                                         WidePointer(caption), yesNo ? MB_YESNO : MB_OK),
                     yesNo);
}

std::string Win32Host::ToAnsi(const Text& text) const {
  if (text.empty()) return {};
  const wchar_t* wide = WidePointer(text);
  int wideLength = CheckedLength(text.size());
  int length = ::WideCharToMultiByte(CP_ACP, 0, wide, wideLength, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(length), '\0');
  if (length > 0) {
    ::WideCharToMultiByte(CP_ACP, 0, wide, wideLength, &ansi[0], length, nullptr, nullptr);
  }
  return ansi;
}

Text Win32Host::FromAnsi(const std::string& ansi) const {
  if (ansi.empty()) return {};
  int ansiLength = CheckedLength(ansi.size());
  int length = ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, nullptr, 0);
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  if (length > 0) ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), ansiLength, &wide[0], length);
  return FromWide(wide.data(), wide.size());
}

}  // namespace host::win32
