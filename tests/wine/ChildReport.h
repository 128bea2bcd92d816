// The child's report (runheld_child.exe report <file> ...): the file it writes, what it
// says, and a launch through a host that waits for the end as a unit does.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

#include "host/Text.h"
#include "host/win32/Win32Host.h"

namespace wine_test {

// A file of the temporary folder for one report of the child, removed afterwards.
class ReportFile {
 public:
  ReportFile();
  ~ReportFile();
  ReportFile(const ReportFile&) = delete;
  ReportFile& operator=(const ReportFile&) = delete;

  const std::wstring& Path() const { return path_; }
  // The zero-ended entries the child wrote; none when it wrote nothing.
  std::vector<std::wstring> Entries() const;

 private:
  std::wstring path_;
};

// What the child's report says, in the order it writes it.
struct Report {
  std::wstring directory;
  int showCommand = -1;
  bool minimized = false, maximized = false, visible = false;
  std::vector<std::wstring> splitBySystem;   // CommandLineToArgvW
  std::vector<std::wstring> splitByRunTime;  // the C run time's __wargv
  // GetCommandLineA (what an ANSI program reads), split by CommandLineToArgvW's rules.
  std::vector<std::wstring> splitByAnsiRunTime;
};

Report ParseReport(const std::vector<std::wstring>& entries);

// What a program reading through the ANSI entry points receives for a wide text: the
// system's conversion into the code page in force (best fit included), read back.
std::wstring ThroughAnsiCodePage(const std::wstring& text);
std::vector<std::wstring> ThroughAnsiCodePage(const std::vector<std::wstring>& texts);

// Starts the line through `host` and waits for the end as a unit does (a handle of
// SYNCHRONIZE access from OpenProcess); gives the wait's last result.
DWORD RunThrough(host::win32::Win32Host& host, const host::Text& commandLine,
                 DWORD milliseconds = 20000);

// The child's path and `arguments` (its "report" and the report file first) quoted by
// host::CommandLineFromArguments and run through `host`: the child must split the line
// as given (CommandLineToArgvW, its C run time) and as the code page writes it (its split
// of GetCommandLineA). Fails the test where it does not.
void ExpectChildSplitsAsGiven(host::win32::Win32Host& host, const ReportFile& file,
                              const std::vector<host::Text>& arguments);

}  // namespace wine_test
