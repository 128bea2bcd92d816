// LaunchProgram: the program started as the launch settings say, its handle kept.
#include <windows.h>

#include <memory>
#include <string>
#include <utility>
#include <vector>

#include "host/LaunchFailure.h"
#include "host/QueueLook.h"
#include "host/win32/LaunchedPrograms.h"
#include "host/win32/ProcessTree.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
#include "host/win32/Win32Host.h"

namespace host::win32 {
namespace {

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

}  // namespace

std::int64_t Win32Host::LaunchProgram(const Text& commandLine) {
  launched_->ForgetUnopened();
  lastLaunchedProcessId_ = 0;
  queueLook_->Launched();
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

}  // namespace host::win32
