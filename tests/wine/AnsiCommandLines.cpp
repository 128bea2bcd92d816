// Arguments with characters that the ANSI code page in force may write as ASCII ones
// (the system's best fit), each list made by host::CommandLineFromArguments and checked
// with a child that reports how it was split: by CommandLineToArgvW, by its wide C run
// time and as GetCommandLineA holds it (what an ANSI program reads). A list that no line can
// carry to all three is refused instead.
#include "tests/wine/AnsiCommandLines.h"

#include <gtest/gtest.h>

#include <iostream>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/win32/WideText.h"
#include "tests/wine/ChildReport.h"
#include "tests/wine/WineFixture.h"

namespace wine_test {
namespace {

using host::Text;
using host::win32::FromWide;
using host::win32::ToWide;

// The byte that the code page's best fit writes for `c` where it has no exact one of its
// own; 0 where it has one, or writes more than a byte.
char BestFitOf(wchar_t c) {
  BOOL usedDefault = FALSE;
  char bytes[8] = {};
  ::WideCharToMultiByte(CP_ACP, WC_NO_BEST_FIT_CHARS, &c, 1, bytes, sizeof(bytes), nullptr,
                        &usedDefault);
  if (!usedDefault) return 0;
  const int length =
      ::WideCharToMultiByte(CP_ACP, 0, &c, 1, bytes, sizeof(bytes), nullptr, nullptr);
  return length == 1 ? bytes[0] : 0;
}

// Spaces of other widths, quotes and backslashes of other shapes, a yen sign (932's
// backslash), and two of 932's characters whose second byte is a backslash's.
const wchar_t kCharacters[] = {L'\u3000', L'\u2002', L'\u2003', L'\u00A0', L'\uFF02',
                               L'\uFF3C', L'\u00A5', L'\u02BA', L'\u201C', L'\u2033',
                               L'\u30BD', L'\u8868', L'\uFE68', L'\u2216'};

}  // namespace

void ExpectNoListSplitsOtherwiseThroughTheAnsiCommandLine() {
  std::cout << "[ INFO ] ANSI code page " << ::GetACP() << "\n";
  host::win32::Win32Host& host = wine_test::InstalledHost();
  const std::wstring program = wine_test::ChildPath();
  int refused = 0;
  for (const wchar_t c : kCharacters) {
    const std::wstring one(1, c);
    for (const std::vector<std::wstring>& list :
         {std::vector<std::wstring>{L"a" + one + L"b", L"z"},
          std::vector<std::wstring>{one, one + L"\"" + one, L""}}) {
      SCOPED_TRACE(testing::Message() << "U+" << std::hex << static_cast<unsigned>(c)
                                      << " best fit " << static_cast<int>(BestFitOf(c)));
      wine_test::ReportFile file;
      std::vector<Text> arguments = {u"report", FromWide(file.Path())};
      for (const std::wstring& argument : list) arguments.push_back(FromWide(argument));
      const char fit = BestFitOf(c);
      if (fit == '"' || fit == '\\') {
        ++refused;
        try {
          host::CommandLineFromArguments(FromWide(program), arguments);
          ADD_FAILURE() << "not refused";
        } catch (const host::RuntimeError& error) {
          EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
        }
        continue;
      }
      wine_test::ExpectChildSplitsAsGiven(host, file, arguments);
    }
  }
  // Every code page that the suites run under has characters that it turns into a quote
  // or a backslash: a table that refused none would not have tested the refusal.
  EXPECT_GT(refused, 0);
}

}  // namespace wine_test
