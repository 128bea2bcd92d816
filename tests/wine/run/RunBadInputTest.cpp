// Bad input on the real system: each refused with the part named and the system's code
// and text, and nothing left behind (no process, handle or thread).
#include <gtest/gtest.h>

#include "host/win32/UniqueHandle.h"
#include "run/Run.h"
#include "tests/win32support/ProcessList.h"
#include "tests/win32support/ProcessProbe.h"
#include "tests/wine/WineFixture.h"
#include "tests/wine/run/RunChild.h"

namespace {

using probe::OwnThreadCount;
using runheld::Problem;
using runheld::RunOptions;
using wine_test::TemporaryFile;

std::size_t ChildProcessCount() {
  std::size_t count = 0;
  for (const win32_test::ListedProcess& process : win32_test::ListedProcesses()) {
    if (::lstrcmpiW(process.exeName.c_str(), L"runheld_child.exe") == 0) ++count;
  }
  return count;
}

TEST(RunBadInputTest, EachIsNamedWithTheSystemsCodeAndLeavesNothing) {
  TemporaryFile document(L"note.txt");
  document.Write("This is a note, not a program.\r\n");
  const std::wstring zero(1, L'\0');
  const struct {
    const char* what;
    RunOptions options;
    Problem problem;
    std::uint32_t code;  // 0: whatever the system says, as long as it says something
  } cases[] = {
      {"empty program", {}, Problem::kProgram, ERROR_INVALID_PARAMETER},
      {"a zero", wine_test::ChildWith({L"a" + zero}), Problem::kArguments, ERROR_INVALID_PARAMETER},
      {"a line over the limit", wine_test::ChildWith({std::wstring(32766, L'x')}),
       Problem::kCommandLine, ERROR_FILENAME_EXCED_RANGE},
      {"a missing working directory",
       {.program = win32_test::ChildPath(), .workingDirectory = L"Z:\\runheld\\no\\such\\folder"},
       Problem::kWorkingDirectory,
       ERROR_PATH_NOT_FOUND},
      {"a working directory that is a file",
       {.program = win32_test::ChildPath(), .workingDirectory = document.Path()},
       Problem::kWorkingDirectory,
       ERROR_DIRECTORY},
      {"a missing program",
       {.program = L"Z:\\runheld\\no\\such\\program.exe"},
       Problem::kProgram,
       ERROR_FILE_NOT_FOUND},
      {"a document instead of a program", {.program = document.Path()}, Problem::kProgram, 0},
      {"an environment entry without a name",
       {.program = win32_test::ChildPath(), .environment = {.changes = {{L"", L"x"}}}},
       Problem::kEnvironment,
       ERROR_INVALID_PARAMETER},
      {"output into a folder that is not there",
       {.program = win32_test::ChildPath(),
        .output = runheld::Stream::ToFile(L"Z:\\runheld\\no\\such\\folder\\out.txt")},
       Problem::kOutput,
       ERROR_PATH_NOT_FOUND},
      {"input from a file that is not there",
       {.program = win32_test::ChildPath(),
        .input = runheld::Stream::FromFile(L"Z:\\runheld\\no\\such\\in.txt"),
        .output = runheld::Stream::Capture()},
       Problem::kInput,
       ERROR_PATH_NOT_FOUND},
  };
  // The system's handles of a first failed start, once for good.
  wine_test::FailOneLaunch();
  runheld::Run({.program = L"Z:\\runheld\\no\\such\\program.exe"});
  // And the first trace, for which GoogleTest starts a thread (its thread-local data's
  // watcher on Windows), and the counts' own first use.
  { SCOPED_TRACE("warming up"); }
  wine_test::OwnHandleCount();
  OwnThreadCount();
  ChildProcessCount();
  const std::optional<std::uint32_t> handles = wine_test::OwnHandleCount();
  const std::uint32_t threads = OwnThreadCount();
  const std::size_t children = ChildProcessCount();
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    const runheld::RunResult result = runheld::Run(c.options);
    EXPECT_EQ(result.outcome, runheld::Outcome::kNotStarted);
    EXPECT_EQ(result.problem, c.problem);
    if (c.code != 0) {
      EXPECT_EQ(result.systemError, c.code);
    } else {
      EXPECT_NE(result.systemError, 0u);
    }
    EXPECT_FALSE(result.systemErrorText.empty());
    EXPECT_NE(result.message.find(result.systemErrorText), std::wstring::npos);
    EXPECT_EQ(result.processId, 0u);
    EXPECT_EQ(wine_test::OwnHandleCount(), handles);
    EXPECT_EQ(OwnThreadCount(), threads);
    EXPECT_EQ(ChildProcessCount(), children);
  }
}

}  // namespace
