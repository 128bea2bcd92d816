// The real backend of the seam: Windows API calls through their ANSI entry points, and
// the forms run time's services (program start, event pump, message boxes).
//
// Single-threaded like the program: every call belongs to the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>
#include <utility>

#include "host/Host.h"

// As <windows.h> declares them (HWND and MSG), so that this header need not bring it in.
struct HWND__;
struct tagMSG;

namespace host {
class QueueLook;
}  // namespace host

namespace host::win32 {

class LaunchedPrograms;

// The window a started program opens in, as it asks for it (the system hands it to the
// program's first ShowWindow, and to a console program's console window); the numbers
// are the run time's window styles.
enum class StartWindow : std::int32_t {
  kHide = 0,
  kNormalFocus = 1,  // the default
  kMinimizedFocus = 2,
  kMaximizedFocus = 3,
  kNormalNoFocus = 4,
  kMinimizedNoFocus = 6,
};

// How the launches that follow start their program. The units' calls take only a
// command line, so a program sets these on its host (Win32Host::SetLaunchSettings)
// before a call, or inside a call's wait for the next launch. Every default is how a
// launch started before these settings existed. Every member has an initializer, so
// that {.startWindow = ...} names only what it sets, even under -Wextra.
struct LaunchSettings {
  // The started program's current directory, a full path. Empty: this program's own.
  // It is not where the program is looked for: a bare or relative program name is
  // still found from this program's current directory and the search path. A folder
  // that does not exist fails the launch: run-time error 5, LastSystemError 267
  // (ERROR_DIRECTORY). The system takes at most 258 characters (MAX_PATH less the
  // backslash it adds and the zero): a longer one is refused before anything starts,
  // run-time error 5, LastSystemError 206 (ERROR_FILENAME_EXCED_RANGE).
  Text workingDirectory{};
  // Default: its normal size, taking the focus. A program may ignore what it is asked.
  // A value outside the enumeration (a cast number) is refused before anything starts:
  // run-time error 5, LastSystemError 87 (ERROR_INVALID_PARAMETER).
  StartWindow startWindow = StartWindow::kNormalFocus;
  // The units' waits last until the program and every process that it and its
  // descendants start have ended (a job object holds them), instead of the program
  // alone. What leaves the tree ends no wait: a process started outside the job
  // (CREATE_BREAKAWAY_FROM_JOB), or work handed to a process that already ran (a
  // single-instance program, a COM server, the shell, a Store app). The exit code is
  // still the program's own. Costs a job and a blocked thread per run; where the system
  // refuses a job (this program's own job forbids it), the launch fails (run-time
  // error 70 or 5, the system's code in LastSystemError) and the program, started
  // suspended, is ended before it ran. Default: off.
  bool waitForProcessTree = false;
};

// What the program that installs the host tells it about itself. The host knows
// nothing of the program's windows beyond what these give it. Like LaunchSettings, every
// member has an initializer.
struct Win32HostOptions {
  // The title of every box shown without one of its own. Empty: the program's file
  // name without its extension ("my_tool" for my_tool.exe).
  Text appTitle{};
  // The window that owns each box, asked for right before the box opens: the box is
  // then modal to it (MB_APPLMODAL; the window takes no input until the box is
  // answered). Null: a box of its own, modal to the thread (MB_TASKMODAL). Unset: the
  // thread's active window (GetActiveWindow), so the caller's window owns a box that a
  // unit shows during its wait; when the thread has none (the started program took the
  // activation), its topmost visible top-level window; with neither, no owner.
  std::function<HWND__*()> boxOwner{};
  // Runs in PumpEvents for every message it takes (a WM_QUIT aside), before anything
  // else; true when it has handled the message, which is then neither translated nor
  // dispatched. For a window with controls that keeps its keyboard navigation while a
  // unit waits: [&](MSG& message) { return IsDialogMessageW(window, &message) != FALSE; }.
  // Unset: every message is translated and dispatched.
  std::function<bool(tagMSG&)> messageFilter{};
  // Takes each box instead of the screen, for a program that has nobody at the desktop
  // or no display at all (a console program prints the prompt, a service logs it):
  // given the title (appTitle when the box brings none), the prompt (lines joined with
  // CR LF) and the buttons (msgbox::kOkOnly or msgbox::kYesNo), it gives the answer
  // (msgbox::kOk, kYes or kNo; on a Yes/No box anything but kYes counts as No). It runs
  // where the box would have opened, inside the unit's call, and should not throw.
  // boxOwner is not asked then. Unset: a real box.
  std::function<std::int32_t(const Text& title, const Text& prompt, std::int32_t buttons)>
      boxReceiver{};
  // Each wait of the units (WaitForSingleObject) also ends as soon as a message waits
  // for this thread (input, posted, sent from another thread or process, timer, paint)
  // and answers WAIT_TIMEOUT, "still running", so the unit pumps at once: the wait
  // interval becomes the longest a message waits, not the usual one. A program that has
  // ended is still seen at once, before any message. It never spins: a message that the
  // pump cannot take (a quit left for the outer loop) wakes no further wait, and with no
  // messages the thread sleeps whole intervals as without it. Cost: a wait and a pump
  // per arrival, where the default takes them all once per interval, so a program that
  // gets many messages a second pays more CPU while it waits, and one that gets none
  // pays nothing more. The pump after a wake-up takes the whole queue in one pass (a
  // burst costs one wait), and what a pass leaves (a stream longer than its share) ends
  // the next wait at once. ./scripts/bench measures both costs (docs/figures.md).
  // Default: off, a plain WaitForSingleObject for the whole interval.
  bool wakeOnMessages = false;
  // The launch settings until SetLaunchSettings replaces them.
  LaunchSettings launch{};
};

// Not final: a program may override a single call to watch or delay it, and call this
// class's own for the work.
class Win32Host : public Host {
 public:
  Win32Host();
  explicit Win32Host(Win32HostOptions options);
  ~Win32Host() override;
  Win32Host(const Win32Host&) = delete;
  Win32Host& operator=(const Win32Host&) = delete;

  // For the launches that follow; a run already waiting keeps how it was started.
  void SetLaunchSettings(LaunchSettings settings) { options_.launch = std::move(settings); }
  const LaunchSettings& CurrentLaunchSettings() const { return options_.launch; }
  // The process id of the program that the latest LaunchProgram started; 0 before the
  // first and after one that failed. A nested call's launch replaces its outer call's.
  // Once a unit's call has returned, the program may have ended and its id may name
  // another process.
  std::uint32_t LastLaunchedProcessId() const { return lastLaunchedProcessId_; }

  ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                            std::uint32_t processId) override;
  // With wakeOnMessages, also ends with WAIT_TIMEOUT once a message waits. For a handle
  // that OpenProcess gave for a program started with its tree, WAIT_OBJECT_0 comes once
  // the whole tree has ended.
  std::uint32_t WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) override;
  std::int32_t CloseHandle(ProcessHandle handle) override;
  // For a handle that OpenProcess gave for a launched program's id, asks the program's
  // own handle, which the launch kept; any other handle is asked itself.
  std::int32_t GetExitCodeProcess(ProcessHandle handle, std::uint32_t& exitCode) override;
  std::uint32_t FormatMessageA(std::uint32_t flags, const void* source, std::uint32_t messageId,
                               std::uint32_t languageId, std::string& buffer, std::uint32_t size,
                               const void* arguments) override;
  std::int32_t IsWindow(WindowHandle window) override;
  std::int32_t IsWindowVisible(WindowHandle window) override;
  std::int32_t SetWindowTextA(WindowHandle window, const Text& text) override;
  TimerId SetTimer(WindowHandle window, TimerId id, std::uint32_t milliseconds,
                   TimerProc callback) override;
  std::int32_t KillTimer(WindowHandle window, TimerId id) override;
  std::int32_t PathFindOnPathA(std::string& buffer) override;
  std::int32_t LastSystemError() const override { return lastSystemError_; }

  // Started through the wide entry point, so that a command line outside the ANSI code
  // page still starts, as the launch settings say. The process handle is kept until OpenProcess of
  // its id, and then until the handle that the open gave is closed (or until the next launch before
  // any open, a failed open, or the host's end): the id stays valid until the caller opens it, and
  // the exit code can be read until the caller lets its handle go.
  std::int64_t LaunchProgram(const Text& commandLine) override;
  // One bounded pass (Host::PumpEvents, host/win32/PumpPass.h), each message through the
  // message filter first; a WM_QUIT is posted again and ends the pump, so the outer
  // message loop still sees it. After a wait that did not wait for messages, the window
  // system's events for the thread are read first, so that they come before the input
  // that followed them.
  void PumpEvents() override;
  // Modal to the box owner's window, or to the thread when it gives none; no title: the
  // application's title. With a box receiver, its answer instead.
  std::int32_t ShowMessageBox(const Text& prompt, std::int32_t buttons,
                              const std::optional<Text>& title) override;

  std::string ToAnsi(const Text& text) const override;
  Text FromAnsi(const std::string& ansi) const override;

 private:
  void CaptureLastError();
  std::uint32_t WaitWakingOnMessages(void* waitable, std::uint32_t milliseconds);
  static void ReadWindowSystemEvents();

  Win32HostOptions options_;
  std::int32_t lastSystemError_ = 0;
  std::uint32_t lastLaunchedProcessId_ = 0;
  // Whether our pump was the thread's latest look at its queue, for the waking waits.
  std::unique_ptr<QueueLook> queueLook_;
  std::unique_ptr<LaunchedPrograms> launched_;
};

}  // namespace host::win32
