// The real backend of the seam: Windows API calls through their ANSI entry points, and
// the forms run time's services (program start, event pump, message boxes).
//
// Single-threaded like the program: every call belongs to the user-interface thread.
#pragma once

#include "host/Host.h"
#include "host/win32/LaunchedProcess.h"

namespace host::win32 {

// Not final: the tests and the bench look into single calls by overriding them.
class Win32Host : public Host {
 public:
  ProcessHandle OpenProcess(std::uint32_t desiredAccess, bool inheritHandle,
                            std::uint32_t processId) override;
  std::uint32_t WaitForSingleObject(ProcessHandle handle, std::uint32_t milliseconds) override;
  std::int32_t CloseHandle(ProcessHandle handle) override;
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
  // page still starts. The process handle is kept until OpenProcess of its id (or the
  // next launch, or the host's end), so the id stays valid until the caller opens it.
  std::int64_t LaunchProgram(const Text& commandLine) override;
  // Dispatches everything pending; a WM_QUIT is posted again and ends the pump, so the
  // outer message loop still sees it.
  void PumpEvents() override;
  // Modal to the program's form while it is open, ownerless once it is gone.
  std::int32_t ShowMessageBox(const Text& prompt, std::int32_t buttons,
                              const std::optional<Text>& title) override;

  std::string ToAnsi(const Text& text) const override;
  Text FromAnsi(const std::string& ansi) const override;

 private:
  void CaptureLastError();

  std::int32_t lastSystemError_ = 0;
  LaunchedProcess launched_;
};

}  // namespace host::win32
