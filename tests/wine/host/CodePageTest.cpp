// The real backend under a double-byte ANSI code page (ctest runs this suite with a
// Japanese locale, so the system's ANSI code page is 932): texts through the ANSI entry
// points, and a buffer that the system fills to its end.
#include <gtest/gtest.h>

#include <string>

#include "host/win32/UniqueHandle.h"
#include "host/win32/WindowHandleCast.h"
#include "tests/wine/AnsiCommandLines.h"
#include "tests/wine/WineFixture.h"

namespace {

using wine_test::InstalledHost;

// A folder whose path, in the double-byte code page, is longer than MAX_PATH bytes
// while it is well within MAX_PATH characters, holding an empty file `name`. Gone with
// the owner. Its ASCII part has an even length, so that the double-byte characters
// fill the system's buffer to the last byte.
class LongJapaneseFolder {
 public:
  explicit LongJapaneseFolder(const std::wstring& name) {
    wchar_t temp[MAX_PATH] = {};
    ::GetTempPathW(MAX_PATH, temp);
    std::wstring ascii = std::wstring(temp) + L"runheld_";
    if (ascii.size() % 2 != 0) ascii += L'_';
    folder_ = ascii + std::wstring(125, L'\x65E5');
    file_ = folder_ + L"\\" + name;
    ::CreateDirectoryW(folder_.c_str(), nullptr);
    created_ = static_cast<bool>(host::win32::UniqueFileHandle(
        ::CreateFileW(file_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, 0, nullptr)));
  }
  ~LongJapaneseFolder() {
    ::DeleteFileW(file_.c_str());
    ::RemoveDirectoryW(folder_.c_str());
  }
  LongJapaneseFolder(const LongJapaneseFolder&) = delete;
  LongJapaneseFolder& operator=(const LongJapaneseFolder&) = delete;

  bool Created() const { return created_; }
  const std::wstring& Path() const { return folder_; }

 private:
  std::wstring folder_;
  std::wstring file_;
  bool created_ = false;
};

// Puts a folder first on this process's PATH until the owner goes.
class ScopedFirstOnPath {
 public:
  explicit ScopedFirstOnPath(const std::wstring& folder) {
    std::wstring path(32767, L'\0');
    path.resize(::GetEnvironmentVariableW(L"PATH", &path[0], static_cast<DWORD>(path.size())));
    saved_ = path;
    ::SetEnvironmentVariableW(L"PATH", (folder + L";" + path).c_str());
  }
  ~ScopedFirstOnPath() { ::SetEnvironmentVariableW(L"PATH", saved_.c_str()); }
  ScopedFirstOnPath(const ScopedFirstOnPath&) = delete;
  ScopedFirstOnPath& operator=(const ScopedFirstOnPath&) = delete;

 private:
  std::wstring saved_;
};

TEST(CodePageTest, RunsUnderTheDoubleByteCodePage) { ASSERT_EQ(::GetACP(), 932u); }

TEST(CodePageTest, NoListSplitsOtherwiseThroughTheAnsiCommandLine) {
  wine_test::ExpectNoListSplitsOtherwiseThroughTheAnsiCommandLine();
}

TEST(CodePageTest, AFindWhosePathOverflowsTheBufferIsStillAFind) {
  const std::wstring name = L"runheld_probe.exe";
  LongJapaneseFolder folder(name);
  ASSERT_TRUE(folder.Created());
  ScopedFirstOnPath onPath(folder.Path());

  std::string buffer = "runheld_probe.exe";
  std::int32_t found = 0;
  ASSERT_NO_THROW(found = InstalledHost().PathFindOnPathA(buffer));
  EXPECT_NE(found, 0);
  EXPECT_LE(buffer.size(), static_cast<std::size_t>(MAX_PATH));
}

TEST(CodePageTest, JapaneseTextsReachAWindowThroughTheAnsiEntryPoint) {
  auto& host = InstalledHost();
  const host::Text text = u"\u30E1\u30E2\u5E33\u3092\u5F85\u3063\u3066\u3044\u307E\u3059";
  EXPECT_EQ(host.FromAnsi(host.ToAnsi(text)), text);

  HWND window = ::CreateWindowExW(0, L"STATIC", L"", WS_POPUP, 0, 0, 10, 10, nullptr, nullptr,
                                  nullptr, nullptr);
  ASSERT_NE(window, nullptr);
  EXPECT_NE(host.SetWindowTextA(host::win32::FromHwnd(window), text), 0);
  EXPECT_EQ(wine_test::WindowTextOf(window), std::wstring(text.begin(), text.end()));
  ::DestroyWindow(window);
}

}  // namespace
