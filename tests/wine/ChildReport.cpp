/*
 * Runs the test child with a list of arguments and compares how it received them with what was
 * given. The arguments are quoted into one line and launched through the host; after the wait, the
 * file that the child wrote is cut into entries and parsed in a fixed order. The report's path is
 * chosen before the launch, as it is one of the arguments, and the file is read after the child's
 * end, when it is complete.
 */
#include "tests/wine/ChildReport.h"

#include <gtest/gtest.h>

#include "host/CommandLine.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
#include "tests/wine/WineFixture.h"

namespace wine_test {

ReportFile::ReportFile() {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  // The process id keeps test programs that run side by side apart, but two objects alive in one
  // process share the name, so use one at a time. A leftover file is deleted here, or a child that
  // wrote nothing would seem to have reported.
  path_ = std::wstring(folder) + L"runheld_report_" + std::to_wstring(::GetCurrentProcessId()) +
          L".bin";
  ::DeleteFileW(path_.c_str());
}

ReportFile::~ReportFile() { ::DeleteFileW(path_.c_str()); }

std::vector<std::wstring> ReportFile::Entries() const {
  std::vector<std::wstring> entries;
  const host::win32::UniqueFileHandle in(::CreateFileW(path_.c_str(), GENERIC_READ, FILE_SHARE_READ,
                                                       nullptr, OPEN_EXISTING, 0, nullptr));
  if (!in) return entries;
  std::wstring text(::GetFileSize(in.get(), nullptr) / sizeof(wchar_t), L'\0');
  DWORD read = 0;
  ::ReadFile(in.get(), &text[0], static_cast<DWORD>(text.size() * sizeof(wchar_t)), &read, nullptr);
  std::size_t start = 0;
  // An entry counts once its ending zero is found: x, zero, zero gives "x" and an empty entry, so
  // empty arguments survive.
  for (std::size_t end; (end = text.find(L'\0', start)) != std::wstring::npos; start = end + 1) {
    entries.push_back(text.substr(start, end - start));
  }
  return entries;
}

Report ParseReport(const std::vector<std::wstring>& entries) {
  Report report;
  std::size_t at = 0;
  // Past the last entry this gives empty strings, so a report cut short still parses.
  auto next = [&]() { return at < entries.size() ? entries[at++] : std::wstring(); };
  auto list = [&]() {
    // The list's length comes first, then its items. The leading 0 turns a missing length into 0,
    // where stoul would throw on an empty string; "3" becomes "03", still 3.
    std::vector<std::wstring> items(std::stoul(L"0" + next()));
    for (std::wstring& item : items) item = next();
    return items;
  };
  report.directory = next();
  report.showCommand = std::stoi(L"0" + next());
  report.minimized = next() == L"1";
  report.maximized = next() == L"1";
  report.visible = next() == L"1";
  report.splitBySystem = list();
  report.splitByRunTime = list();
  report.splitByAnsiRunTime = list();
  return report;
}

std::wstring ThroughAnsiCodePage(const std::wstring& text) {
  if (text.empty()) return text;
  const int wideLength = static_cast<int>(text.size());
  const int length =
      ::WideCharToMultiByte(CP_ACP, 0, text.data(), wideLength, nullptr, 0, nullptr, nullptr);
  std::string ansi(static_cast<std::size_t>(length), '\0');
  ::WideCharToMultiByte(CP_ACP, 0, text.data(), wideLength, &ansi[0], length, nullptr, nullptr);
  // The wide text has no more units than the code page has bytes, so this is room enough; resize
  // then cuts it to the units written.
  std::wstring back(static_cast<std::size_t>(length), L'\0');
  back.resize(static_cast<std::size_t>(
      ::MultiByteToWideChar(CP_ACP, 0, ansi.data(), length, &back[0], length)));
  return back;
}

std::vector<std::wstring> ThroughAnsiCodePage(const std::vector<std::wstring>& texts) {
  std::vector<std::wstring> converted;
  for (const std::wstring& text : texts) converted.push_back(ThroughAnsiCodePage(text));
  return converted;
}

DWORD RunThrough(host::win32::Win32Host& host, const host::Text& commandLine, DWORD milliseconds) {
  const auto id = static_cast<std::uint32_t>(host.LaunchProgram(commandLine));
  const host::ProcessHandle process = host.OpenProcess(SYNCHRONIZE, false, id);
  if (process == 0) return WAIT_FAILED;
  const DWORD result = host.WaitForSingleObject(process, milliseconds);
  host.CloseHandle(process);
  return result;
}

void ExpectChildSplitsAsGiven(host::win32::Win32Host& host, const ReportFile& file,
                              const std::vector<host::Text>& arguments) {
  const std::wstring program = ChildPath();
  const host::Text line = host::CommandLineFromArguments(host::win32::FromWide(program), arguments);
  // ASSERT_EQ returns from here when the child did not end in time, so a half-written report is
  // not parsed.
  ASSERT_EQ(RunThrough(host, line), WAIT_OBJECT_0);
  const Report report = ParseReport(file.Entries());
  std::vector<std::wstring> expected = {program};
  for (const host::Text& argument : arguments) expected.push_back(host::win32::ToWide(argument));
  EXPECT_EQ(report.splitBySystem, expected) << "CommandLineToArgvW";
  EXPECT_EQ(report.splitByRunTime, expected) << "the C run time";
  // Expected items are converted one by one, while the child gets the line converted as a whole: a
  // character that turns into a quote and moves a boundary shows here.
  EXPECT_EQ(report.splitByAnsiRunTime, ThroughAnsiCodePage(expected)) << "GetCommandLineA";
}

}  // namespace wine_test
