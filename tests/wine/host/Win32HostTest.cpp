// The real backend against the real system: error texts, program starts, the event
// pump, timers, message boxes, the search path and the ANSI conversions.
#include <gtest/gtest.h>

#include <functional>
#include <string>
#include <vector>

#include "host/SystemErrorText.h"
#include "host/win32/WindowHandleCast.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::Text;
using host::win32::UniqueHandle;
using wine_test::InstalledHost;

// The sizes are compared first because the subtraction is unsigned: a text of 1 and a tail of 2
// would wrap to a huge position, and compare would throw.
bool EndsWith(const Text& text, const Text& tail) {
  return text.size() >= tail.size() &&
         text.compare(text.size() - tail.size(), tail.size(), tail) == 0;
}

TEST(SystemErrorTextTest, ComesFromTheSystemWithItsLineBreak) {
  auto& host = InstalledHost();
  Text text = host::SystemErrorText(host, 2);
  // More than the two characters of the line break, so there is a message in front of it.
  ASSERT_GT(text.size(), 2u);
  EXPECT_TRUE(EndsWith(text, u"\r\n"));

  char direct[160] = {};
  // The expected text is asked of the system, not written out here, because its wording depends on
  // the system's language.
  DWORD count = ::FormatMessageA(0x1200, nullptr, 2, 0, direct, 160, nullptr);
  ASSERT_GT(count, 0u);
  EXPECT_EQ(text, host.FromAnsi(std::string(direct, count)));

  // A code without a system message gets a fixed text, while 0, which is no error, gives an empty
  // one.
  EXPECT_EQ(host::SystemErrorText(host, -1), u"NO ERROR DESCRIPTION AVAILABLE");
  EXPECT_EQ(host::SystemErrorText(host, 0), u"");
}

TEST(SystemErrorTextTest, FormatMessageCopiesBackOnlyWhatTheSystemWrote) {
  auto& host = InstalledHost();
  // The buffer is filled with spaces so that every position the call touched can be told from the
  // rest.
  std::string buffer(160, ' ');
  std::uint32_t count = host.FormatMessageA(0x1200, nullptr, 2, 0, buffer, 160, nullptr);
  ASSERT_GT(count, 0u);
  EXPECT_EQ(buffer.size(), 160u);
  // If 50 characters were written, positions 50 to 159 must still be spaces. That includes the
  // place right after the message, so the ending zero of the system is not copied back either.
  EXPECT_EQ(buffer.substr(count), std::string(160 - count, ' '));

  // Four characters cannot hold the message: the call returns 0 and sets an error, and the
  // caller's string keeps its length.
  std::string tooSmall(4, ' ');
  EXPECT_EQ(host.FormatMessageA(0x1200, nullptr, 2, 0, tooSmall, 4, nullptr), 0u);
  EXPECT_NE(host.LastSystemError(), 0);
  EXPECT_EQ(tooSmall.size(), 4u);
}

TEST(LaunchProgramTest, MapsStartFailuresToTheRunTimesErrors) {
  struct Case {
    Text commandLine;
    std::int32_t number;
    Text description;
  };
  // A full path and a bare name that do not exist give the same error. The third line names a
  // folder, which exists but cannot be run, so the refusal is one of permission.
  const Case cases[] = {
      {u"Z:\\runheld\\no\\such\\program.exe", 53, u"File not found"},
      {u"runheld_no_such_program.exe", 53, u"File not found"},
      {u"\"C:\\windows\"", 70, u"Permission denied"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8FromText(c.commandLine));
    try {
      InstalledHost().LaunchProgram(c.commandLine);
      ADD_FAILURE() << "started";
    } catch (const host::RuntimeError& error) {
      EXPECT_EQ(error.Number(), c.number);
      EXPECT_EQ(error.Description(), c.description);
      // The exception carries the run time's number; the system's own code must still be readable
      // from the host afterwards.
      EXPECT_NE(InstalledHost().LastSystemError(), 0);
    }
  }
}

// The launch keeps the program's own handle, which outlives the caller's open for the
// exit code, and goes with the caller's handle.
TEST(LaunchProgramTest, KeepsTheProgramsOwnHandleUntilTheCallerClosesTheOneItOpened) {
  auto& host = InstalledHost();
  wine_test::ChildEvents events(L"launch");
  // Taken after the events exist, so that their handles are part of the base count. Where the
  // system does not tell the count this is empty: the count checks are skipped and the rest of the
  // test still runs.
  std::optional<std::uint32_t> before = wine_test::OwnHandleCount();

  std::int64_t processId = host.LaunchProgram(wine_test::ChildCommandLineFor(10000, L"launch"));
  ASSERT_GT(processId, 0);
  ASSERT_TRUE(events.WaitAlive(10000));
  if (before) {
    EXPECT_EQ(wine_test::OwnHandleCount(), *before + 1) << "the launch keeps exactly one handle";
  }

  // The caller's open adds a second handle beside the one the launch kept. From a base of 40 the
  // count goes to 41 at the launch, 42 here, and back to 40 at the one close below.
  host::ProcessHandle process =
      host.OpenProcess(host::win::kSynchronize, false, static_cast<std::uint32_t>(processId));
  ASSERT_NE(process, 0u);
  EXPECT_EQ(host.LastSystemError(), 0);
  if (before) {
    EXPECT_EQ(wine_test::OwnHandleCount(), *before + 2) << "the caller's and the program's own";
  }
  EXPECT_EQ(host.WaitForSingleObject(process, 0), host::win::kWaitTimeout);
  std::uint32_t exitCode = 0;
  EXPECT_NE(host.GetExitCodeProcess(process, exitCode), 0);
  // While the program runs the call succeeds all the same and gives the still-active code, so
  // success alone does not mean that the program has ended.
  EXPECT_EQ(exitCode, host::win::kStillActive);
  events.Quit();
  EXPECT_EQ(host.WaitForSingleObject(process, 10000), host::win::kWaitObject0);
  EXPECT_NE(host.GetExitCodeProcess(process, exitCode), 0);
  EXPECT_EQ(exitCode, 1u) << "the child's code when told to quit";
  // This single close has to give back two handles, the caller's and the kept one; the count below
  // shows whether both went.
  EXPECT_NE(host.CloseHandle(process), 0);
  EXPECT_EQ(host.LastSystemError(), 0) << "letting the kept handle go replaced the close's code";
  if (before) {
    EXPECT_EQ(wine_test::OwnHandleCount(), before);
  } else {
    std::cout << "[ note ] the system's handle table cannot be read here\n";
  }
}

// The units open with SYNCHRONIZE only, which may not ask for the exit code; the host
// answers from the launch's own handle, for codes of every size.
TEST(LaunchProgramTest, ExitCodeComesThroughAHandleThatMayOnlyWait) {
  auto& host = InstalledHost();
  // 259 is also the system's still-active code, so an ended program may return it and must not be
  // taken for a running one. The last two have the top bit set and would turn negative in a signed
  // type.
  for (const std::uint32_t code : {0u, 3u, 259u, 0xC0000005u, 0xFFFFFFFEu}) {
    SCOPED_TRACE(code);
    const auto processId = static_cast<std::uint32_t>(
        host.LaunchProgram(wine_test::ChildCommandLineWith(L"exit " + std::to_wstring(code))));
    const host::ProcessHandle process = host.OpenProcess(host::win::kSynchronize, false, processId);
    ASSERT_NE(process, 0u);
    EXPECT_EQ(host.WaitForSingleObject(process, 10000), host::win::kWaitObject0);
    std::uint32_t exitCode = 0;
    EXPECT_NE(host.GetExitCodeProcess(process, exitCode), 0);
    EXPECT_EQ(exitCode, code);
    host.CloseHandle(process);
  }

  // A handle of any other origin is asked itself, and one that may only wait is refused:
  // the reason for keeping the launch's own.
  const auto processId =
      static_cast<std::uint32_t>(host.LaunchProgram(wine_test::ChildCommandLineFor(0)));
  // This open is the one the host ties to its launch. The second handle to the same process is
  // opened past the host, which therefore has no better handle to answer from.
  const host::ProcessHandle opened = host.OpenProcess(host::win::kSynchronize, false, processId);
  UniqueHandle second(::OpenProcess(SYNCHRONIZE, FALSE, processId));
  ASSERT_TRUE(second);
  EXPECT_EQ(::WaitForSingleObject(second.get(), 10000), WAIT_OBJECT_0);
  // Any value that the ended child does not return would do: it must still be there after the
  // refused call, which may not touch the output.
  std::uint32_t exitCode = 7;
  EXPECT_EQ(host.GetExitCodeProcess(reinterpret_cast<host::ProcessHandle>(second.get()), exitCode),
            0);
  // Reading an exit code needs a query right, which SYNCHRONIZE does not include, even though the
  // process has already ended.
  EXPECT_EQ(host.LastSystemError(), ERROR_ACCESS_DENIED);
  EXPECT_EQ(exitCode, 7u);
  host.CloseHandle(opened);
}

// A program that ends before its caller opens it: the id must still name it, not fail
// (or name whichever process the system gives the id next).
TEST(LaunchProgramTest, IdOfAProgramThatEndedAtOnceStaysOpenableUntilOpened) {
  auto& host = InstalledHost();
  std::optional<std::uint32_t> before = wine_test::OwnHandleCount();
  const auto processId =
      static_cast<std::uint32_t>(host.LaunchProgram(wine_test::ChildCommandLineFor(0)));
  // Windows keeps a process id reserved while a handle to the process is open. After this wait the
  // id can only still work because the host holds such a handle.
  wine_test::WaitUntilItsIdCouldBeFreed(processId);

  host::ProcessHandle process = host.OpenProcess(host::win::kSynchronize, false, processId);
  ASSERT_NE(process, 0u) << "system error " << host.LastSystemError();
  // A wait of zero is enough, since the program ended before it was opened.
  EXPECT_EQ(host.WaitForSingleObject(process, 0), host::win::kWaitObject0);
  host.CloseHandle(process);

  // Once opened, the backend lets the id go.
  wine_test::WaitUntilItsIdCouldBeFreed(processId);
  // With the caller's handle closed and the kept one gone, nothing holds the ended process, and
  // its id can no longer be opened.
  EXPECT_EQ(host.OpenProcess(host::win::kSynchronize, false, processId), 0u);
  if (before) {
    EXPECT_EQ(wine_test::OwnHandleCount(), before);
  }
}

TEST(LaunchProgramTest, NextLaunchLetsTheIdOfAnUnopenedProgramGo) {
  auto& host = InstalledHost();
  // A failed launch makes the host drop a program kept from an earlier test. Were it dropped
  // later, between the two counts, the final count would come out lower than the first.
  wine_test::FailOneLaunch();
  std::optional<std::uint32_t> before = wine_test::OwnHandleCount();
  const auto first =
      static_cast<std::uint32_t>(host.LaunchProgram(wine_test::ChildCommandLineFor(0)));
  // A failed launch lets it go as well as a started one.
  EXPECT_THROW(host.LaunchProgram(u"Z:\\runheld\\no\\such\\program.exe"), host::RuntimeError);
  // The id was never opened, so only the failed launch above can have released it.
  wine_test::WaitUntilItsIdCouldBeFreed(first);

  EXPECT_EQ(host.OpenProcess(host::win::kSynchronize, false, first), 0u);
  // This is what the system reports for an id that names no process.
  EXPECT_EQ(host.LastSystemError(), ERROR_INVALID_PARAMETER);
  if (before) {
    EXPECT_EQ(wine_test::OwnHandleCount(), before);
  }
}

TEST(LaunchProgramTest, StartsTheLongestCommandLineWholeAndRefusesALongerOne) {
  auto& host = InstalledHost();
  // The child judges the line it received and answers with its exit code, where 0 means that it
  // arrived whole.
  const host::Text longest = wine_test::ChildCommandLineOfLength(host::win::kMaxCommandLineLength);
  const auto processId = static_cast<std::uint32_t>(host.LaunchProgram(longest));
  // This handle is asked for the exit code directly and not through the host, so it needs the
  // query right as well as the right to wait.
  UniqueHandle process(
      ::OpenProcess(SYNCHRONIZE | PROCESS_QUERY_LIMITED_INFORMATION, FALSE, processId));
  ASSERT_TRUE(process);
  ASSERT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
  DWORD exitCode = 0;
  ASSERT_TRUE(::GetExitCodeProcess(process.get(), &exitCode));
  EXPECT_EQ(exitCode, 0u) << "the program got another command line than the one given";

  // One character over the limit tests the boundary from the other side, as the longest line has
  // just been accepted. The second length lies well beyond it.
  for (std::size_t length : {host::win::kMaxCommandLineLength + 1, std::size_t{40000}}) {
    SCOPED_TRACE(length);
    try {
      host.LaunchProgram(wine_test::ChildCommandLineOfLength(length));
      ADD_FAILURE() << "started";
    } catch (const host::RuntimeError& error) {
      EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
      EXPECT_EQ(error.Description(), u"Invalid procedure call or argument");
      // The caller gets a general run time error; the system code tells that the length was the
      // reason.
      EXPECT_EQ(host.LastSystemError(), ERROR_FILENAME_EXCED_RANGE);
    }
    EXPECT_EQ(wine_test::OpenOwnRunningChild().get(), nullptr) << "a program was started";
  }
}

// The wide entry point starts a program whose path the ANSI code page cannot spell.
TEST(LaunchProgramTest, StartsACommandLineOutsideTheAnsiCodePage) {
  auto& host = InstalledHost();
  wchar_t folder[MAX_PATH] = {};
  ASSERT_GT(::GetTempPathW(MAX_PATH, folder), 0u);
  std::wstring copy = std::wstring(folder) + L"runhold_child_\u03A9\u6F22.exe";
  // A copy of the real child, so that a started program proves the name was understood. FALSE lets
  // the copy replace one left by an earlier run.
  ASSERT_TRUE(::CopyFileW(wine_test::ChildPath().c_str(), copy.c_str(), FALSE));

  // The quotes keep a temporary folder with spaces in its path from being cut at the first space.
  std::int64_t processId = host.LaunchProgram(host::win32::FromWide(L"\"" + copy + L"\" 0"));
  // The child may already have ended here. The open still works, because the host keeps its own
  // handle until the program is opened through it or another launch follows.
  UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, static_cast<DWORD>(processId)));
  ASSERT_TRUE(process);
  // Windows does not delete the file of a running program, so the end must be awaited before the
  // copy can go.
  EXPECT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
  process.reset();
  EXPECT_TRUE(::DeleteFileW(copy.c_str()));
}

TEST(PumpEventsTest, DispatchesWhatIsPendingAndLeavesQuitForTheOuterLoop) {
  auto& host = InstalledHost();
  wine_test::CountingWindow window;
  window.PostWmApp();
  ::PostQuitMessage(42);

  host.PumpEvents();
  host.PumpEvents();  // a second pump meets the quit again and leaves it again

  EXPECT_EQ(window.AppMessagesDispatched(), 1);
  MSG message;
  // Removing the quit also cleans the thread's queue: left there, it would meet the message loops
  // of later tests on this thread.
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT));
  EXPECT_EQ(message.wParam, 42u);
}

TEST(PumpEventsTest, TheInstallersFilterSeesEachMessageFirstAndWhatItTakesIsNotDispatched) {
  // The filter writes to this list by reference, so it is declared before the host and outlives
  // it.
  std::vector<WPARAM> filtered;
  host::win32::Win32HostOptions options;
  // True means that the filter took the message. Other messages return false at once and go their
  // normal way, so the list holds application messages only.
  options.messageFilter = [&](MSG& message) {
    if (message.message != WM_APP) return false;
    filtered.push_back(message.wParam);
    return message.wParam == 1;
  };
  host::win32::Win32Host host(std::move(options));
  wine_test::CountingWindow window;
  window.PostWmApp(1);
  window.PostWmApp(2);
  ::PostQuitMessage(7);

  host.PumpEvents();

  // The filter saw both messages, took the one with 1 and let the one with 2 through, which leaves
  // a single dispatch.
  EXPECT_EQ(filtered, (std::vector<WPARAM>{1, 2}));
  EXPECT_EQ(window.AppMessagesDispatched(), 1) << "the message the filter took was dispatched";
  MSG message;
  ASSERT_TRUE(::PeekMessageW(&message, nullptr, 0, 0, PM_REMOVE));
  EXPECT_EQ(message.message, static_cast<UINT>(WM_QUIT)) << "the quit went to the filter";
}

// Without a filter, keys are translated as in any message loop: an edit box gets the
// character of a key pressed on it.
TEST(PumpEventsTest, WithoutAFilterKeysAreTranslatedAndDispatched) {
  host::win32::Win32Host host;
  wine_test::UniqueWindow top = wine_test::MakeWindow(L"Top");
  HWND edit = ::CreateWindowExW(0, L"EDIT", L"", WS_CHILD | WS_VISIBLE, 0, 0, 100, 20, top.get(),
                                nullptr, nullptr, nullptr);
  ASSERT_NE(edit, nullptr);
  ::SetFocus(edit);
  ::PostMessageW(edit, WM_KEYDOWN, 'A', 1);
  ::PostMessageW(edit, WM_KEYUP, 'A', 0xC0000001);

  // The character is not in the queue yet: translating the key press posts it as a further
  // message. The pump must go on until the queue is empty, or the edit box would stay blank.
  host.PumpEvents();

  EXPECT_EQ(wine_test::WindowTextOf(edit), L"a");
}

// The timer calls a plain function, which cannot capture anything, so the count has to live
// outside the test.
int timerTicks = 0;
void HOST_CALLBACK CountTick(void*, std::uint32_t, std::uintptr_t, std::uint32_t) { ++timerTicks; }

TEST(TimerTest, CallbackRunsInsidePumpEventsUntilStopped) {
  auto& host = InstalledHost();
  // The count outlives a single run of the test, so it starts again from zero.
  timerTicks = 0;
  host::TimerId timer = host.SetTimer(0, 0, 20, &CountTick);
  ASSERT_NE(timer, 0u);
  ::Sleep(60);
  // Three periods of 20 ms have passed, yet nothing was called: the system makes timer messages
  // only when the thread looks into its queue.
  EXPECT_EQ(timerTicks, 0) << "ticks come only while messages are handled";
  host.PumpEvents();
  // Missed periods are merged and not queued one by one, so the exact number of ticks is not
  // fixed.
  EXPECT_GE(timerTicks, 1);

  EXPECT_NE(host.KillTimer(0, timer), 0);
  int ticksWhenStopped = timerTicks;
  ::Sleep(60);
  host.PumpEvents();
  EXPECT_EQ(timerTicks, ticksWhenStopped);

  // The timer is already gone, so a second stop reports failure and leaves an error code.
  EXPECT_EQ(host.KillTimer(0, timer), 0);
  EXPECT_NE(host.LastSystemError(), 0);
}

// The host knows no window of the program but what its installer tells it: by default
// a box is owned by the thread's active window, whichever window that is.
TEST(MessageBoxTest, IsModalToTheBoxOwnerAndAnswersWithTheButtonPressed) {
  using wine_test::MakeWindow;
  // Two windows, so that a box owned by the active one differs from a box owned by the one the
  // installer names.
  wine_test::UniqueWindow active = MakeWindow(L"Active window");
  wine_test::UniqueWindow other = MakeWindow(L"Other window");
  ASSERT_TRUE(active && other);
  struct Case {
    const char* owner;
    // Unset and returning null are different cases: the first falls back to the active window, the
    // second asks for a box without an owner.
    std::function<HWND()> boxOwner;  // unset: the default
    HWND expectedOwner;
  };
  const Case cases[] = {
      {.owner = "the default: the active window", .boxOwner = {}, .expectedOwner = active.get()},
      {.owner = "the installer's window",
       .boxOwner = [&] { return other.get(); },
       .expectedOwner = other.get()},
      {.owner = "none, from the installer",
       .boxOwner = [] { return HWND{}; },
       .expectedOwner = nullptr},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.owner);
    host::win32::Win32HostOptions options;
    // An empty function is not copied over, so the option keeps the default that this case is
    // about.
    if (c.boxOwner) options.boxOwner = c.boxOwner;
    host::win32::Win32Host host(std::move(options));
    ::SetActiveWindow(active.get());
    // Activation can fail without notice, and the default case would then compare against the
    // wrong owner.
    ASSERT_EQ(::GetActiveWindow(), active.get());

    // Starts as true, so the check for disabled windows fails if the closer's callback did not
    // run.
    bool otherWindowsEnabled = true;
    std::int32_t answer = 0;
    {
      // The closer must exist before the box is shown, because ShowMessageBox does not return
      // until somebody answers. The callback looks at the windows while the box is still open.
      wine_test::MessageBoxCloser closer(IDNO, [&] {
        otherWindowsEnabled = ::IsWindowEnabled(active.get()) && ::IsWindowEnabled(other.get());
      });
      answer = host.ShowMessageBox(u"First line\r\nSecond line", host::msgbox::kYesNo, u"Asking");
      // Checked before the first element is read, which does not exist if no box was seen.
      ASSERT_EQ(closer.Boxes().size(), 1u);
      const auto& box = closer.Boxes()[0];
      EXPECT_EQ(box.title, L"Asking");
      EXPECT_EQ(box.prompt, L"First line\r\nSecond line");
      EXPECT_EQ(box.owner, c.expectedOwner);
      if (c.expectedOwner != nullptr) {
        EXPECT_FALSE(box.ownerEnabled) << "the owner takes no input while the box is open";
      } else {
        // Modal to the thread: none of its windows takes input while the box is open.
        EXPECT_FALSE(otherWindowsEnabled);
      }
    }
    EXPECT_EQ(answer, host::msgbox::kNo);
    // Whichever windows were disabled for the box must take input again once it is closed.
    EXPECT_TRUE(::IsWindowEnabled(active.get()) && ::IsWindowEnabled(other.get()));
  }
}

// A program that a unit started may take the activation with it; the caller's own
// window still owns the next box: the thread's topmost visible window, never a hidden one.
TEST(MessageBoxTest, WithNoActiveWindowTheDefaultOwnerIsTheThreadsTopmostVisibleWindow) {
  using wine_test::MakeWindow;
  wine_test::UniqueWindow lower = MakeWindow(L"Lower window");
  wine_test::UniqueWindow upper = MakeWindow(L"Upper window");
  wine_test::UniqueWindow hidden = MakeWindow(L"Hidden window");
  ASSERT_TRUE(lower && upper && hidden);
  ::ShowWindow(hidden.get(), SW_HIDE);
  struct Case {
    const char* order;
    std::vector<HWND> bottomToTop;
    HWND expectedOwner;
  };
  const Case cases[] = {
      {.order = "a visible window on top",
       .bottomToTop = {lower.get(), hidden.get(), upper.get()},
       .expectedOwner = upper.get()},
      {.order = "the other one on top",
       .bottomToTop = {hidden.get(), upper.get(), lower.get()},
       .expectedOwner = lower.get()},
      {.order = "a hidden window on top",
       .bottomToTop = {upper.get(), lower.get(), hidden.get()},
       .expectedOwner = lower.get()},
  };
  host::win32::Win32Host host;
  for (const Case& c : cases) {
    SCOPED_TRACE(c.order);
    for (HWND window : c.bottomToTop) {
      ::SetWindowPos(window, HWND_TOP, 0, 0, 0, 0, SWP_NOMOVE | SWP_NOSIZE | SWP_NOACTIVATE);
    }
    ::SetActiveWindow(nullptr);
    ASSERT_EQ(::GetActiveWindow(), nullptr);
    wine_test::MessageBoxCloser closer(IDOK);
    EXPECT_EQ(host.ShowMessageBox(u"Done.", host::msgbox::kOkOnly, u"Told"), host::msgbox::kOk);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].owner, c.expectedOwner);
  }
}

TEST(MessageBoxTest, AnUntitledBoxShowsTheInstallersTitleElseTheProgramsName) {
  struct Case {
    host::Text appTitle;
    std::optional<host::Text> boxTitle;
    std::wstring shown;
  };
  // A title given with the call wins over the installer's. With neither, the name of the program
  // is shown, without folder or extension.
  const Case cases[] = {
      {.appTitle = u"My Tool \u00E9\u03A9",
       .boxTitle = std::nullopt,
       .shown = L"My Tool \u00E9\u03A9"},
      {.appTitle = u"My Tool", .boxTitle = u"Its own", .shown = L"Its own"},
      {.appTitle = u"", .boxTitle = std::nullopt, .shown = L"runheld_wine_host_tests"},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(host::Utf8FromText(c.appTitle));
    host::win32::Win32HostOptions options;
    options.appTitle = c.appTitle;
    host::win32::Win32Host host(std::move(options));
    // A new closer in each round, so that its list holds just the box of this case.
    wine_test::MessageBoxCloser closer(IDOK);
    EXPECT_EQ(host.ShowMessageBox(u"Done.", host::msgbox::kOkOnly, c.boxTitle), host::msgbox::kOk);
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].title, c.shown);
  }
}

TEST(MessageBoxTest, AYesNoBoxDismissedWithoutAnAnswerSaysNo) {
  auto& host = InstalledHost();
  struct Case {
    const char* how;
    int dismissal;
  };
  const Case cases[] = {
      {.how = "Escape", .dismissal = IDCANCEL},
      {.how = "the box's close button", .dismissal = wine_test::MessageBoxCloser::kCloseButton}};
  for (const Case& c : cases) {
    SCOPED_TRACE(c.how);
    wine_test::MessageBoxCloser closer(c.dismissal);
    // Neither way of closing presses one of the two buttons, but the caller knows only yes and no,
    // so the result has to be one of them.
    EXPECT_EQ(host.ShowMessageBox(u"Close anyway?", host::msgbox::kYesNo, u"Asking"),
              host::msgbox::kNo);
    EXPECT_EQ(closer.Boxes().size(), 1u);
    // The same dismissal of a box with a single button counts as that button.
    EXPECT_EQ(host.ShowMessageBox(u"Done.", host::msgbox::kOkOnly, u"Told"), host::msgbox::kOk);
  }
}

// For a program with nobody at the desktop: each box goes to the receiver, none opens,
// and its answer is read as a real box's would be.
TEST(MessageBoxTest, AReceiverTakesEachBoxInsteadOfTheScreen) {
  struct Received {
    host::Text title;
    host::Text prompt;
    std::int32_t buttons;
  };
  std::vector<Received> received;
  // The receiver reads this by reference at the time of the call, so the loop sets it before each
  // box.
  std::int32_t answer = 0;
  // A box that does not open needs no owner, so the installer's function must not be asked at all.
  int ownerAsked = 0;
  host::win32::Win32HostOptions options;
  options.appTitle = u"My tool";
  options.boxOwner = [&ownerAsked]() -> HWND {
    ++ownerAsked;
    return nullptr;
  };
  options.boxReceiver = [&](const host::Text& title, const host::Text& prompt,
                            std::int32_t buttons) {
    received.push_back({title, prompt, buttons});
    return answer;
  };
  host::win32::Win32Host host(std::move(options));

  struct Case {
    std::int32_t buttons;
    std::optional<host::Text> title;
    // What the receiver returns and what the caller gets are kept apart, because the host adapts
    // an answer that the buttons do not offer.
    std::int32_t receiverAnswers;
    std::int32_t answer;
    host::Text titleReceived;
  };
  // The last two rows are such answers: OK to a yes/no box becomes No, and No to a box with only
  // OK becomes OK. A missing title is filled in before the receiver sees it.
  const Case cases[] = {
      {host::msgbox::kOkOnly, std::nullopt, host::msgbox::kOk, host::msgbox::kOk, u"My tool"},
      {host::msgbox::kYesNo, u"Asking", host::msgbox::kYes, host::msgbox::kYes, u"Asking"},
      {host::msgbox::kYesNo, u"Asking", host::msgbox::kNo, host::msgbox::kNo, u"Asking"},
      {host::msgbox::kYesNo, std::nullopt, host::msgbox::kOk, host::msgbox::kNo, u"My tool"},
      {host::msgbox::kOkOnly, u"Told", host::msgbox::kNo, host::msgbox::kOk, u"Told"},
  };
  // If a box did open after all, this would record and close it, and the test would fail instead
  // of hanging.
  wine_test::MessageBoxCloser closer(IDOK);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.receiverAnswers);
    answer = c.receiverAnswers;
    received.clear();
    EXPECT_EQ(host.ShowMessageBox(u"First line\r\nSecond line", c.buttons, c.title), c.answer);
    ASSERT_EQ(received.size(), 1u);
    EXPECT_EQ(received[0].title, c.titleReceived);
    EXPECT_EQ(received[0].prompt, u"First line\r\nSecond line");
    EXPECT_EQ(received[0].buttons, c.buttons);
  }
  wine_test::PumpFor(200);  // the closer's timer has looked for boxes meanwhile
  EXPECT_TRUE(closer.Boxes().empty()) << "a box opened on the screen";
  EXPECT_EQ(ownerAsked, 0);
}

TEST(PathFindOnPathTest, FindsProgramsOnTheSearchPathOnly) {
  auto& host = InstalledHost();
  // The string is both input and output: the bare name goes in and the full path comes back in its
  // place.
  std::string found = "notepad.exe";
  EXPECT_NE(host.PathFindOnPathA(found), 0);
  EXPECT_GT(found.size(), std::string("notepad.exe").size());
  // The path must be cut at its end, with no zeros left over from a fixed-size buffer.
  EXPECT_EQ(found.find('\0'), std::string::npos);

  std::string missing = "runheld_no_such_program.exe";
  EXPECT_EQ(host.PathFindOnPathA(missing), 0);
  EXPECT_NE(host.LastSystemError(), 0);

  // Longer than the 260 characters of MAX_PATH, which is the buffer size this system call works
  // with. The name is refused and the caller's string keeps its length.
  std::string tooLong(300, 'a');
  EXPECT_EQ(host.PathFindOnPathA(tooLong), 0);
  EXPECT_EQ(tooLong.size(), 300u);
}

TEST(WindowCallsTest, ReportTheSystemsAnswersAndErrors) {
  auto& host = InstalledHost();
  // Made without WS_VISIBLE, so the window exists but is hidden until ShowWindow, and the two
  // queries can be told apart.
  HWND window = ::CreateWindowExW(0, L"STATIC", L"before", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  host::WindowHandle handle = host::win32::FromHwnd(window);
  EXPECT_NE(host.IsWindow(handle), 0);
  EXPECT_EQ(host.IsWindowVisible(handle), 0);
  ::ShowWindow(window, SW_SHOWNA);
  EXPECT_NE(host.IsWindowVisible(handle), 0);

  EXPECT_NE(host.SetWindowTextA(handle, u"caf\u00E9"), 0);
  // Read back through the wide call, so the accented letter is compared as the window holds it,
  // with no second ANSI conversion in between.
  wchar_t text[16] = {};
  ::GetWindowTextW(window, text, 16);
  EXPECT_EQ(std::wstring(text), L"caf\u00E9");

  ::DestroyWindow(window);
  // The handle value is still at hand but names no window any more: the query answers no, and a
  // change fails with the system's error.
  EXPECT_EQ(host.IsWindow(handle), 0);
  EXPECT_EQ(host.SetWindowTextA(handle, u"after"), 0);
  EXPECT_EQ(host.LastSystemError(), ERROR_INVALID_WINDOW_HANDLE);
}

TEST(AnsiTextTest, RoundTripsWhatTheCodePageHolds) {
  auto& host = InstalledHost();
  // The accented letter must exist in the ANSI code page of the machine that runs this, or it
  // could not come back unchanged.
  const Text text = u"Notepad.exe caf\u00E9 \"quoted\"";
  EXPECT_EQ(host.FromAnsi(host.ToAnsi(text)), text);
  EXPECT_EQ(host.ToAnsi(u""), "");
  // The length is given because a literal alone would end at the zero. All three characters must
  // come through, so the conversion goes by length and not by the first zero.
  EXPECT_EQ(host.ToAnsi(Text(u"a\0b", 3)), std::string("a\0b", 3));
}

}  // namespace
