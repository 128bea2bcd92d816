// What the program starts with: its working directory, the show command of its window,
// and its arguments as the system and the C run time split them.
#include <gtest/gtest.h>

#include "run/Run.h"
#include "tests/wine/run/RunChild.h"

namespace {

using runheld::StartWindow;
using wine_test::ChildWith;
using wine_test::TemporaryFile;

// The child's report (tests/child): zero-ended UTF-16 entries.
std::vector<std::wstring> EntriesOf(const std::string& bytes) {
  const std::wstring text(reinterpret_cast<const wchar_t*>(bytes.data()),
                          bytes.size() / sizeof(wchar_t));
  std::vector<std::wstring> entries;
  std::size_t start = 0;
  for (std::size_t end; (end = text.find(L'\0', start)) != std::wstring::npos; start = end + 1) {
    entries.push_back(text.substr(start, end - start));
  }
  return entries;
}

std::wstring TemporaryFolder() {
  wchar_t folder[MAX_PATH] = {};
  const DWORD length = ::GetTempPathW(MAX_PATH, folder);
  std::wstring path(folder, length);
  if (!path.empty() && path.back() == L'\\') path.pop_back();
  return path;
}

TEST(RunStartTest, TheProgramStartsInItsFolderWithItsWindowAndItsArguments) {
  const std::vector<std::wstring> arguments = {L"a b", L"", L"say \"hi\"", L"back\\\\",
                                               L"\u00e9t\u00e9 \u2603"};
  const struct {
    StartWindow window;
    int showCommand;
  } windows[] = {
      {StartWindow::kHidden, SW_HIDE},
      {StartWindow::kMinimizedNoFocus, SW_SHOWMINNOACTIVE},
      {StartWindow::kMaximized, SW_SHOWMAXIMIZED},
  };
  for (const auto& w : windows) {
    SCOPED_TRACE(w.showCommand);
    TemporaryFile report(L"start-report.bin");
    std::vector<std::wstring> childArguments = {L"report", report.Path()};
    childArguments.insert(childArguments.end(), arguments.begin(), arguments.end());
    runheld::RunOptions options = ChildWith(childArguments);
    options.workingDirectory = TemporaryFolder();
    options.window = w.window;
    options.timeout = std::chrono::seconds(30);
    ASSERT_TRUE(runheld::Run(options).Succeeded());
    const std::vector<std::wstring> entries = EntriesOf(report.Read());
    ASSERT_GE(entries.size(), 6u);
    EXPECT_EQ(::lstrcmpiW(entries[0].c_str(), TemporaryFolder().c_str()), 0) << entries[0].size();
    EXPECT_EQ(entries[1], std::to_wstring(w.showCommand));
    // Then the count and each argument, as CommandLineToArgvW split them; the first
    // three after the program are "report", the file and ours.
    const std::size_t count = std::stoul(entries[5]);
    ASSERT_EQ(count, 3 + arguments.size());
    ASSERT_GE(entries.size(), 6 + count);
    for (std::size_t i = 0; i < arguments.size(); ++i) EXPECT_EQ(entries[6 + 3 + i], arguments[i]);
  }
}

}  // namespace
