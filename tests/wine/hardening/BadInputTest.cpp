// Command lines and programs that go wrong for real, through both units on the real
// backend: each gives its designed result, the test program lives on, and neither
// unit leaves a handle behind.
#include <gtest/gtest.h>

#include <string>
#include <vector>

#include "host/SystemErrorText.h"
#include "host/win32/UniqueHandle.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"
#include "tests/wine/WineFixture.h"
#include "tests/wine/hardening/UnitRuns.h"

namespace {

using host::Text;
using wine_test::ChildCommandLineWith;

// Made once for the suite in the temporary folder: a copy of the child whose name the
// ANSI code page cannot spell, and a text file named like a program.
std::wstring TempPath(const wchar_t* name) {
  // GetTempPathW ends the folder with a backslash, so the name can follow directly. If the call
  // fails, the buffer stays empty and the bare name is returned.
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  return std::wstring(folder) + name;
}
const std::wstring kUnspellableChild = TempPath(L"runhold_child_bad_input_\u03A9\u6F22.exe");
const std::wstring kNotAProgram = TempPath(L"runhold_not_a_program.exe");

Text Wide(const std::wstring& text) { return host::win32::FromWide(text); }

// Gives the Auto value, or an empty text if it is absent or not a string; either way the
// comparison with "1" in SetUp fails. The size passed in is in bytes, not characters.
std::wstring AeDebugAuto() {
  wchar_t value[8] = {};
  DWORD size = sizeof(value);
  if (::RegGetValueW(HKEY_LOCAL_MACHINE,
                     L"Software\\Microsoft\\Windows NT\\CurrentVersion\\AeDebug", L"Auto",
                     RRF_RT_REG_SZ, nullptr, value, &size) != ERROR_SUCCESS) {
    return L"";
  }
  return value;
}

class BadInputOnWineTest : public wine_test::BothUnitsTest {
 protected:
  static void SetUpTestSuite() {
    // FALSE lets the copy replace a file left by an earlier run that was cut short; CREATE_ALWAYS
    // below does the same for the note.
    ASSERT_TRUE(::CopyFileW(wine_test::ChildPath().c_str(), kUnspellableChild.c_str(), FALSE));
    // Opened without sharing, so the handle has to be closed before a test tries to start the
    // file. That happens when this function returns.
    const host::win32::UniqueFileHandle file(::CreateFileW(kNotAProgram.c_str(), GENERIC_WRITE, 0,
                                                           nullptr, CREATE_ALWAYS,
                                                           FILE_ATTRIBUTE_NORMAL, nullptr));
    ASSERT_TRUE(file);
    const char text[] = "This is a note, not a program.\r\n";
    DWORD written = 0;
    ::WriteFile(file.get(), text, sizeof(text) - 1, &written, nullptr);
  }
  static void TearDownTestSuite() {
    ::DeleteFileW(kUnspellableChild.c_str());
    ::DeleteFileW(kNotAProgram.c_str());
  }

  void SetUp() override {
    // Otherwise the crashing child is held by a debugger and the units wait for ever.
    ASSERT_EQ(AeDebugAuto(), L"1") << "AeDebug\\Auto must be 1 in the prefix (scripts/lib/rig.sh)";
    BothUnitsTest::SetUp();
    // The first failure in a process can take handles for good, so one is made here, before the
    // test starts to count them.
    wine_test::FailOneLaunch();
  }
};

// One command line and its expected outcome. Leaving both codes at 0 means that the program
// starts, whatever becomes of it afterwards.
struct BadInput {
  const char* name;
  Text commandLine;
  // The run time's error for a line that does not start (0: it starts and ends), and
  // the system's code behind it.
  std::int32_t runError = 0;
  std::int32_t systemError = 0;
};

TEST_F(BadInputOnWineTest, EachUnitGivesItsDesignedResultAndKeepsNoHandle) {
  // Crashing and exiting with 7 count as started, since the units report on the launch and the
  // end, not on the exit code. The longest allowed line starts, and one character more is refused.
  const BadInput cases[] = {
      {.name = "40,000 characters",
       .commandLine = wine_test::ChildCommandLineOfLength(40000),
       .runError = 5,
       .systemError = ERROR_FILENAME_EXCED_RANGE},
      {.name = "one character past the longest line",
       .commandLine = wine_test::ChildCommandLineOfLength(host::win::kMaxCommandLineLength + 1),
       .runError = 5,
       .systemError = ERROR_FILENAME_EXCED_RANGE},
      {.name = "the longest line",
       .commandLine = wine_test::ChildCommandLineOfLength(host::win::kMaxCommandLineLength)},
      {.name = "outside the ANSI code page",
       .commandLine = Wide(L"\"" + kUnspellableChild + L"\" 0")},
      {.name = "a folder",
       .commandLine = u"\"C:\\windows\"",
       .runError = 70,
       .systemError = ERROR_ACCESS_DENIED},
      {.name = "unbalanced quote around the program",
       .commandLine = Wide(L"\"" + wine_test::ChildPath() + L" 0"),
       .runError = 53,
       .systemError = ERROR_FILE_NOT_FOUND},
      {.name = "unbalanced quote in an argument", .commandLine = ChildCommandLineWith(L"0 \"open")},
      {.name = "a program that crashes", .commandLine = ChildCommandLineWith(L"crash")},
      {.name = "a program that exits with 7", .commandLine = ChildCommandLineWith(L"exit 7")},
      {.name = "not a program",
       .commandLine = Wide(L"\"" + kNotAProgram + L"\""),
       .runError = 5,
       .systemError = ERROR_BAD_EXE_FORMAT},
  };
  auto& host = wine_test::InstalledHost();
  for (const BadInput& c : cases) {
    SCOPED_TRACE(c.name);
    const bool starts = c.runError == 0;
    const Text runDescription = host::StandardRuntimeError(c.runError).Description();

    // The count is optional; where none is to be had, the comparison is left out. It is taken
    // again before the enhanced unit, so that a handle left behind is charged to the right unit.
    std::optional<std::uint32_t> handlesBefore = wine_test::OwnHandleCount();
    const wine_test::SimpleRun simple = wine_test::RunSimpleOnce(c.commandLine);
    if (handlesBefore) {
      EXPECT_EQ(wine_test::OwnHandleCount(), handlesBefore) << "simple unit";
    }
    EXPECT_EQ(simple.result, starts ? host::kTrue : host::kFalse);
    if (starts) {
      EXPECT_TRUE(simple.boxPrompts.empty());
    } else {
      // Stops before the first prompt is read if the unit showed no box.
      ASSERT_EQ(simple.boxPrompts.size(), 1u);
      // The simple unit reports only the run time's error: for the folder the prompt says "Error:
      // 70" with its description, and the system's code does not appear.
      EXPECT_EQ(Wide(simple.boxPrompts[0]),
                u"An error occurred with the Shell command: \r\n\"" + c.commandLine +
                    u"\"\r\nError: " + host::DecimalText(c.runError) + u"\r\n" + runDescription);
    }

    handlesBefore = wine_test::OwnHandleCount();
    const win32_test::EnhancedOutcome enhanced =
        wine_test::RunEnhancedOnce(c.commandLine, ui_.textBox);
    if (handlesBefore) {
      EXPECT_EQ(wine_test::OwnHandleCount(), handlesBefore) << "enhanced unit";
    }
    if (starts) {
      EXPECT_EQ(enhanced.result, host::kTrue);
      EXPECT_EQ(enhanced.errorNumber, 0);
      EXPECT_EQ(enhanced.errorText, u"");
    } else {
      EXPECT_EQ(enhanced.result, host::kFalse);
      // The enhanced unit gives 12 for every failed launch; the causes stand only in the text. For
      // the folder that text names run error 70 and then the system's ERROR_ACCESS_DENIED.
      EXPECT_EQ(enhanced.errorNumber, 12);
      EXPECT_EQ(enhanced.errorText,
                u"The Shell command failed with command line \"" + c.commandLine +
                    u"\"\r\nRun Error:         " + host::DecimalText(c.runError) +
                    u"\r\nError Description: " + runDescription + u"\r\nSystem Error:      " +
                    host::DecimalText(c.systemError) + u"\r\nError Description: " +
                    host::SystemErrorText(host, c.systemError));
      EXPECT_EQ(wine_test::OpenOwnRunningChild().get(), nullptr) << "a program was started";
    }
    // A failed launch has to clear the running state too, or the next case would find the unit
    // busy.
    EXPECT_EQ(modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning(), host::kFalse);
    EXPECT_EQ(modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning(), host::kFalse);
    EXPECT_FALSE(wine_test::IsDebuggerRunning()) << "a debugger took the crashed program";
  }
  // The form of this program still answers.
  DWORD_PTR answer = 0;
  // WM_NULL asks for nothing, so a nonzero return says only that the window exists and took the
  // message.
  EXPECT_NE(
      ::SendMessageTimeoutW(ui_.form->Window(), WM_NULL, 0, 0, SMTO_ABORTIFHUNG, 1000, &answer), 0);
}

}  // namespace
