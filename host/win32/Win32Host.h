// The real backend of the seam: Windows API calls through their ANSI entry points, and
// the forms run time's services (program start, event pump, message boxes).
//
// Single-threaded like the program: every call belongs to the user-interface thread.
#pragma once

#include <cstdint>
#include <functional>
#include <memory>

#include "host/Host.h"

// As <windows.h> declares them (HWND and MSG), so that this header need not bring it in.
struct HWND__;
struct tagMSG;

namespace host::win32 {

class LaunchedPrograms;

// What the program that installs the host tells it about itself. The host knows
// nothing of the program's windows beyond what these give it.
struct Win32HostOptions {
  // The title of every box shown without one of its own. Empty: the program's file
  // name without its extension ("my_tool" for my_tool.exe).
  Text appTitle;
  // The window that owns each box, asked for right before the box opens: the box is
  // then modal to it (MB_APPLMODAL; the window takes no input until the box is
  // answered). Null: a box of its own, modal to the thread (MB_TASKMODAL). Unset: the
  // thread's active window (GetActiveWindow), so the caller's window owns a box that a
  // unit shows during its wait.
  std::function<HWND__*()> boxOwner;
  // Runs in PumpEvents for every message it takes (a WM_QUIT aside), before anything
  // else; true when it has handled the message, which is then neither translated nor
  // dispatched. For a window with controls that keeps its keyboard navigation while a
  // unit waits: [&](MSG& message) { return IsDialogMessageW(window, &message) != FALSE; }.
  // Unset: every message is translated and dispatched.
  std::function<bool(tagMSG&)> messageFilter;
  // Takes each box instead of the screen, for a program that has nobody at the desktop
  // or no display at all (a console program prints the prompt, a service logs it):
  // given the title (appTitle when the box brings none), the prompt (lines joined with
  // CR LF) and the buttons (msgbox::kOkOnly or msgbox::kYesNo), it gives the answer
  // (msgbox::kOk, kYes or kNo; on a Yes/No box anything but kYes counts as No). It runs
  // where the box would have opened, inside the unit's call, and should not throw.
  // boxOwner is not asked then. Unset: a real box.
  std::function<std::int32_t(const Text& title, const Text& prompt, std::int32_t buttons)>
      boxReceiver;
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

  ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                            std::uint32_t processId) override;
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
  // page still starts. The process handle is kept until OpenProcess of its id, and then
  // until the handle that the open gave is closed (or until the next launch before any
  // open, a failed open, or the host's end): the id stays valid until the caller opens
  // it, and the exit code can be read until the caller lets its handle go.
  std::int64_t LaunchProgram(const Text& commandLine) override;
  // Dispatches everything pending, each message through the message filter first; a
  // WM_QUIT is posted again and ends the pump, so the outer message loop still sees it.
  void PumpEvents() override;
  // Modal to the box owner's window, or to the thread when it gives none; no title: the
  // application's title. With a box receiver, its answer instead.
  std::int32_t ShowMessageBox(const Text& prompt, std::int32_t buttons,
                              const std::optional<Text>& title) override;

  std::string ToAnsi(const Text& text) const override;
  Text FromAnsi(const std::string& ansi) const override;

 private:
  void CaptureLastError();

  Win32HostOptions options_;
  std::int32_t lastSystemError_ = 0;
  std::unique_ptr<LaunchedPrograms> launched_;
};

}  // namespace host::win32
