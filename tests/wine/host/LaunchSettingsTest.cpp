// The launch settings of the Win32 host (working directory, start window, the whole
// process tree, the last launched id) and the command line made from arguments, each
// against what a real child program receives.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/win32/WideText.h"
#include "tests/support/QuotingCases.h"
#include "tests/wine/ChildReport.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::Text;
using host::win32::FromWide;
using host::win32::LaunchSettings;
using host::win32::StartWindow;
using host::win32::ToWide;
using host::win32::UniqueHandle;
using host::win32::Win32Host;
using wine_test::ParseReport;
using wine_test::Report;
using wine_test::ReportFile;
using wine_test::RunThrough;

Report RunReporting(Win32Host& host, const std::vector<Text>& arguments) {
  ReportFile file;
  std::vector<Text> all = {u"report", FromWide(file.Path())};
  all.insert(all.end(), arguments.begin(), arguments.end());
  // The wait comes before the reading, so that the child has finished writing. It is an EXPECT
  // because the ASSERT macros return without a value and cannot stand in a function that returns a
  // Report.
  EXPECT_EQ(RunThrough(host, host::CommandLineFromArguments(FromWide(wine_test::ChildPath()), all)),
            WAIT_OBJECT_0);
  return ParseReport(file.Entries());
}

class LaunchSettingsTest : public testing::Test {
 protected:
  // The framework builds a new fixture for each test, so neither the settings nor the last
  // launched id of one test reaches the next.
  Win32Host host_{wine_test::ProgramHostOptions()};
};

struct WindowOfProcess {
  DWORD processId;
  HWND found;
};

BOOL CALLBACK TakeVisibleWindowOf(HWND window, LPARAM search) {
  auto& wanted = *reinterpret_cast<WindowOfProcess*>(search);
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != wanted.processId || !::IsWindowVisible(window)) return TRUE;
  wanted.found = window;
  return FALSE;
}

// With the default box owner, as a program that installs the host plainly has it: a
// program started with the default window state takes the activation with its window,
// which leaves the caller's thread without an active window, and the caller's window
// still owns the box that follows.
TEST(DefaultBoxOwnerTest, WhileAStartedProgramIsActiveTheCallersWindowOwnsTheBox) {
  wine_test::UniqueWindow window = wine_test::MakeWindow(L"My tool");
  ASSERT_TRUE(window);
  ::SetForegroundWindow(window.get());
  ::SetActiveWindow(window.get());
  Win32Host host;
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  const auto id = static_cast<DWORD>(host.LaunchProgram(
      host::CommandLineFromArguments(FromWide(std::wstring(system) + L"\\notepad.exe"), {})));
  ASSERT_NE(id, 0u);
  const UniqueHandle notepad(::OpenProcess(SYNCHRONIZE | PROCESS_TERMINATE, FALSE, id));
  ASSERT_TRUE(notepad);
  WindowOfProcess search{id, nullptr};
  for (int tries = 0; tries < 200 && search.found == nullptr; ++tries) {
    ::Sleep(50);
    host.PumpEvents();
    ::EnumWindows(&TakeVisibleWindowOf, reinterpret_cast<LPARAM>(&search));
  }
  std::int32_t answer = 0;
  HWND owner = nullptr;
  const bool wasActive = ::GetActiveWindow() == window.get();
  if (search.found != nullptr) {
    wine_test::MessageBoxCloser closer(IDOK);
    answer = host.ShowMessageBox(u"Done.", host::msgbox::kOkOnly, u"Told");
    if (!closer.Boxes().empty()) owner = closer.Boxes()[0].owner;
    ::PostMessageW(search.found, WM_CLOSE, 0, 0);
  }
  if (::WaitForSingleObject(notepad.get(), 10000) != WAIT_OBJECT_0) {
    ::TerminateProcess(notepad.get(), 1);
  }

  ASSERT_NE(search.found, nullptr) << "Notepad showed no window";
  EXPECT_FALSE(wasActive) << "Notepad left the caller's window active: no case for the fallback";
  EXPECT_EQ(answer, host::msgbox::kOk);
  EXPECT_EQ(owner, window.get());
}

TEST_F(LaunchSettingsTest, ArgumentsArriveExactlyAsGiven) {
  for (const test_support::QuotingCase& c : test_support::QuotingCases()) {
    SCOPED_TRACE(c.what);
    ReportFile file;
    std::vector<Text> arguments = {u"report", FromWide(file.Path())};
    arguments.insert(arguments.end(), c.arguments.begin(), c.arguments.end());
    wine_test::ExpectChildSplitsAsGiven(host_, file, arguments);
  }
}

TEST_F(LaunchSettingsTest, WorkingDirectoryIsTheProgramsCurrentOne) {
  wchar_t own[MAX_PATH] = {};
  ::GetCurrentDirectoryW(MAX_PATH, own);
  EXPECT_EQ(RunReporting(host_, {}).directory, own) << "by default this program's own";

  wchar_t temporary[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, temporary);
  // The space and the accented letter check that the folder arrives whole and as wide text.
  const std::wstring folder =
      std::wstring(temporary) + L"runheld cwd \u00E9 " + std::to_wstring(::GetCurrentProcessId());
  ASSERT_TRUE(::CreateDirectoryW(folder.c_str(), nullptr) ||
              ::GetLastError() == ERROR_ALREADY_EXISTS);
  // Settings not named in the braces take their defaults, so this sets the folder and resets
  // everything else.
  host_.SetLaunchSettings({.workingDirectory = FromWide(folder)});
  EXPECT_EQ(RunReporting(host_, {}).directory, folder);
  ::RemoveDirectoryW(folder.c_str());

  // A folder that is not there fails the launch; nothing starts.
  host_.SetLaunchSettings({.workingDirectory = FromWide(folder + L"\\missing")});
  // A plain EXPECT_THROW would not let the test look at the error's number, hence the try block.
  // The failure line in it is reached only when nothing was thrown.
  try {
    host_.LaunchProgram(wine_test::ChildCommandLineFor(0));
    ADD_FAILURE() << "the launch did not fail";
  } catch (const host::RuntimeError& error) {
    EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
    EXPECT_EQ(host_.LastSystemError(), ERROR_DIRECTORY);
  }
  // Two launches succeeded earlier in this test, so a zero here means that the failed one cleared
  // the id.
  EXPECT_EQ(host_.LastLaunchedProcessId(), 0u);
  EXPECT_EQ(wine_test::OpenOwnRunningChild().get(), nullptr);
}

// A folder of exactly `length` characters under the temporary folder, made through the
// long-path prefix (CreateDirectoryW takes less than MAX_PATH without it); gone with the
// owner.
class FolderOfLength {
 public:
  explicit FolderOfLength(std::size_t length) {
    wchar_t temporary[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temporary);
    std::wstring path =
        std::wstring(temporary) + L"runheld_wd_" + std::to_wstring(::GetCurrentProcessId());
    made_.push_back(path);
    while (path.size() < length) {
      const std::size_t room = length - path.size() - 1;
      // Each name at most 200 characters, and none left of a single one.
      std::size_t name = room > 200 ? (room - 200 < 2 ? 150 : 200) : room;
      path += L"\\" + std::wstring(name, L'd');
      made_.push_back(path);
    }
    for (const std::wstring& folder : made_) {
      ::CreateDirectoryW((L"\\\\?\\" + folder).c_str(), nullptr);
    }
    path_ = path;
  }
  ~FolderOfLength() {
    for (auto folder = made_.rbegin(); folder != made_.rend(); ++folder) {
      ::RemoveDirectoryW((L"\\\\?\\" + *folder).c_str());
    }
  }
  FolderOfLength(const FolderOfLength&) = delete;
  FolderOfLength& operator=(const FolderOfLength&) = delete;

  const std::wstring& Path() const { return path_; }
  bool Exists() const {
    const DWORD attributes = ::GetFileAttributesW((L"\\\\?\\" + path_).c_str());
    return attributes != INVALID_FILE_ATTRIBUTES && (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0;
  }

 private:
  std::vector<std::wstring> made_;
  std::wstring path_;
};

// The system takes a current directory of 258 characters at most; a longer one that
// exists failed with ERROR_INVALID_NAME, read as "File not found", and is refused as too
// long instead, before anything starts.
TEST_F(LaunchSettingsTest, WorkingDirectoryLongerThanTheSystemTakesIsRefusedAsTooLong) {
  for (const std::size_t length : {std::size_t{258}, std::size_t{259}, std::size_t{300}}) {
    SCOPED_TRACE(length);
    const FolderOfLength folder(length);
    ASSERT_EQ(folder.Path().size(), length);
    ASSERT_TRUE(folder.Exists());
    host_.SetLaunchSettings({.workingDirectory = FromWide(folder.Path())});
    if (length <= 258) {
      EXPECT_EQ(RunReporting(host_, {}).directory, folder.Path());
      continue;
    }
    try {
      host_.LaunchProgram(wine_test::ChildCommandLineFor(0));
      ADD_FAILURE() << "the launch did not fail";
    } catch (const host::RuntimeError& error) {
      EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
      EXPECT_EQ(host_.LastSystemError(), ERROR_FILENAME_EXCED_RANGE);
      EXPECT_NE(std::string(error.what()).find("working directory"), std::string::npos)
          << error.what();
    }
    EXPECT_EQ(host_.LastLaunchedProcessId(), 0u);
  }
}

// A cast number outside the set reached the system cut to wShowWindow's 16 bits (65536
// started a hidden window); it is refused before anything starts.
TEST_F(LaunchSettingsTest, StartWindowOutsideTheSetIsRefused) {
  for (const std::int32_t value : {65536, 65537, 5, 7, -1}) {
    SCOPED_TRACE(value);
    host_.SetLaunchSettings({.startWindow = static_cast<StartWindow>(value)});
    try {
      host_.LaunchProgram(wine_test::ChildCommandLineFor(0));
      ADD_FAILURE() << "the launch did not fail";
    } catch (const host::RuntimeError& error) {
      EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
      EXPECT_EQ(host_.LastSystemError(), ERROR_INVALID_PARAMETER);
      EXPECT_NE(std::string(error.what()).find("start window " + std::to_string(value)),
                std::string::npos)
          << error.what();
    }
    EXPECT_EQ(host_.LastLaunchedProcessId(), 0u);
  }
  EXPECT_EQ(wine_test::OpenOwnRunningChild().get(), nullptr);
}

TEST_F(LaunchSettingsTest, ProgramOpensItsWindowInTheStateAskedFor) {
  struct Case {
    const char* what;
    StartWindow window;
    int showCommand;
    // A minimized window still counts as visible, so the minimized cases expect both flags. Only
    // the hidden case expects the last one to be false.
    bool minimized, maximized, visible;
  };
  const Case cases[] = {
      {"normal with focus, the default", StartWindow::kNormalFocus, SW_SHOWNORMAL, false, false,
       true},
      {"hidden", StartWindow::kHide, SW_HIDE, false, false, false},
      {"minimized with focus", StartWindow::kMinimizedFocus, SW_SHOWMINIMIZED, true, false, true},
      {"maximized", StartWindow::kMaximizedFocus, SW_SHOWMAXIMIZED, false, true, true},
      {"normal without focus", StartWindow::kNormalNoFocus, SW_SHOWNOACTIVATE, false, false, true},
      {"minimized without focus", StartWindow::kMinimizedNoFocus, SW_SHOWMINNOACTIVE, true, false,
       true},
  };
  // The default has to be read before the loop, which replaces the settings in every round.
  EXPECT_EQ(host_.CurrentLaunchSettings().startWindow, StartWindow::kNormalFocus);
  for (const Case& c : cases) {
    SCOPED_TRACE(c.what);
    host_.SetLaunchSettings({.startWindow = c.window});
    const Report report = RunReporting(host_, {});
    EXPECT_EQ(report.showCommand, c.showCommand);
    EXPECT_EQ(report.minimized, c.minimized);
    EXPECT_EQ(report.maximized, c.maximized);
    EXPECT_EQ(report.visible, c.visible);
  }
}

TEST_F(LaunchSettingsTest, LastLaunchedIdNamesTheStartedProgramAndNoneAfterAFailure) {
  EXPECT_EQ(host_.LastLaunchedProcessId(), 0u) << "before any launch";
  // The tag must be the same here and in the child's command line, since the test reaches the
  // child through it.
  wine_test::ChildEvents child(L"last_launched");
  const std::int64_t id =
      host_.LaunchProgram(wine_test::ChildCommandLineFor(30000, L"last_launched"));
  EXPECT_EQ(host_.LastLaunchedProcessId(), static_cast<std::uint32_t>(id));
  ASSERT_TRUE(child.WaitAlive(10000));
  // The id names the tagged child: its process ends when the child is told to quit.
  const UniqueHandle running(::OpenProcess(SYNCHRONIZE, FALSE, host_.LastLaunchedProcessId()));
  ASSERT_TRUE(running);
  // A wait of zero only asks: a timeout means that the process is still running.
  EXPECT_EQ(::WaitForSingleObject(running.get(), 0), WAIT_TIMEOUT);
  child.Quit();
  EXPECT_EQ(::WaitForSingleObject(running.get(), 10000), WAIT_OBJECT_0);

  EXPECT_THROW(host_.LaunchProgram(u"Z:\\runheld\\no\\such\\program.exe"), host::RuntimeError);
  EXPECT_EQ(host_.LastLaunchedProcessId(), 0u) << "a failed launch started none";
}

// The child starts a grandchild (tagged, so that the test can end it) and exits at once.
struct TreeCase {
  const char* what;
  bool wholeTree;
  const wchar_t* where;  // the grandchild inside the child's job, or broken away from it
  // Whether the host's wait still times out when the child is gone and the grandchild runs.
  bool waitOutlivesChild;
};

TEST_F(LaunchSettingsTest, WholeTreeWaitLastsUntilTheLastProcessInsideHasEnded) {
  const TreeCase cases[] = {
      {"the program alone, by default", false, L"inside", false},
      {"the whole tree", true, L"inside", true},
      {"the whole tree, a grandchild that broke away", true, L"outside", false},
  };
  for (const TreeCase& c : cases) {
    SCOPED_TRACE(c.what);
    // The pointer difference is the index of the case, giving tree_0, tree_1 and tree_2, so no
    // round meets the grandchild of another.
    const std::wstring tag = L"tree_" + std::to_wstring(&c - cases);
    wine_test::ChildEvents grandchild(tag);
    host_.SetLaunchSettings({.waitForProcessTree = c.wholeTree});
    const auto id = static_cast<std::uint32_t>(host_.LaunchProgram(
        wine_test::ChildCommandLineWith(L"spawn " + std::wstring(c.where) + L" 30000 " + tag)));
    const host::ProcessHandle process = host_.OpenProcess(SYNCHRONIZE, false, id);
    ASSERT_NE(process, 0u);
    // The host's own wait may cover the whole tree, so the end of the child alone needs a handle
    // the host does not know.
    const UniqueHandle child(::OpenProcess(SYNCHRONIZE, FALSE, id));
    ASSERT_TRUE(child);
    // The child must be gone and the grandchild alive before the short wait below. Only then does
    // a timeout there speak of the grandchild and not of a slow child.
    ASSERT_EQ(::WaitForSingleObject(child.get(), 10000), WAIT_OBJECT_0) << "the child runs on";
    ASSERT_TRUE(grandchild.WaitAlive(10000)) << "no grandchild";

    EXPECT_EQ(host_.WaitForSingleObject(process, 200),
              c.waitOutlivesChild ? WAIT_TIMEOUT : WAIT_OBJECT_0);
    // A value the child does not return, so an exit code that was never written would fail the
    // comparison with 0.
    std::uint32_t exitCode = 1234;
    grandchild.Quit();
    // Where the first wait already succeeded this one succeeds again, since an ended process stays
    // signaled.
    EXPECT_EQ(host_.WaitForSingleObject(process, 10000), WAIT_OBJECT_0);
    EXPECT_NE(host_.GetExitCodeProcess(process, exitCode), 0);
    EXPECT_EQ(exitCode, 0u) << "the child's own code";
    host_.CloseHandle(process);
  }
}

}  // namespace
