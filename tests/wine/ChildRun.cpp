/*
 * Starts this test program again with a test filter, under a DPI, theme, colour scheme or start
 * position of its own, and gives the child's exit code. The parent puts the DPI and theme into the
 * registry, and tells the child of them and of the scheme in environment variables; scoped objects
 * undo both when the run returns, so they must outlive the child. In the child, the three
 * functions at the end read the variables back.
 */
#include "tests/wine/ChildRun.h"

#include <gtest/gtest.h>

#include "host/win32/UniqueHandle.h"
#include "tests/win32support/ThisProgram.h"

namespace wine_test {
namespace {

// Parent and child are the same program, so these names serve both the writing and the reading
// side.
constexpr wchar_t kDpiVariable[] = L"RUNHELD_TEST_DPI";
constexpr wchar_t kThemeVariable[] = L"RUNHELD_TEST_THEME";
constexpr wchar_t kSchemeVariable[] = L"RUNHELD_TEST_SCHEME";
constexpr wchar_t kThemeManagerKey[] =
    L"Software\\Microsoft\\Windows\\CurrentVersion\\ThemeManager";
constexpr DWORD kUsualDpi = 96;
// A child runs a handful of form tests; one that hangs is ended.
constexpr DWORD kChildLimitMs = 90000;

bool WriteDesktopDpi(DWORD dpi) {
  host::win32::UniqueRegistryKey key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, L"Control Panel\\Desktop", 0, nullptr, 0, KEY_SET_VALUE,
                        nullptr, key.put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  return ::RegSetValueExW(key.get(), L"LogPixels", 0, REG_DWORD,
                          reinterpret_cast<const BYTE*>(&dpi), sizeof(dpi)) == ERROR_SUCCESS;
}

// The prefix's DPI for the processes started while it lives; the usual 96 afterwards,
// which every other test takes for granted.
class ScopedDesktopDpi {
 public:
  // A dpi of 0 leaves the registry alone, both here and in the destructor.
  explicit ScopedDesktopDpi(int dpi) : set_(dpi != 0) {
    if (set_) {
      EXPECT_TRUE(WriteDesktopDpi(static_cast<DWORD>(dpi))) << "LogPixels not written";
    }
  }
  ~ScopedDesktopDpi() {
    if (set_) {
      EXPECT_TRUE(WriteDesktopDpi(kUsualDpi)) << "LogPixels not set back to 96";
    }
  }
  ScopedDesktopDpi(const ScopedDesktopDpi&) = delete;
  ScopedDesktopDpi& operator=(const ScopedDesktopDpi&) = delete;

 private:
  bool set_;
};

// None when the value is missing, is not a string or has more than 7 characters, as the buffer
// also holds the ending zero.
std::optional<std::wstring> ReadThemeActive() {
  wchar_t value[8] = {};
  DWORD size = sizeof(value);
  if (::RegGetValueW(HKEY_CURRENT_USER, kThemeManagerKey, L"ThemeActive", RRF_RT_REG_SZ, nullptr,
                     value, &size) != ERROR_SUCCESS) {
    return std::nullopt;
  }
  return std::wstring(value);
}

bool WriteThemeActive(const std::wstring& value) {
  host::win32::UniqueRegistryKey key;
  if (::RegCreateKeyExW(HKEY_CURRENT_USER, kThemeManagerKey, 0, nullptr, 0, KEY_SET_VALUE, nullptr,
                        key.put(), nullptr) != ERROR_SUCCESS) {
    return false;
  }
  // The registry counts a string's size in bytes with its ending zero: "1" takes (1 + 1) * 2 = 4.
  const auto size = static_cast<DWORD>((value.size() + 1) * sizeof(wchar_t));
  return ::RegSetValueExW(key.get(), L"ThemeActive", 0, REG_SZ,
                          reinterpret_cast<const BYTE*>(value.c_str()), size) == ERROR_SUCCESS;
}

// The theme on or off for the processes started while it lives; the prefix's own
// setting afterwards.
class DesktopTheme {
 public:
  explicit DesktopTheme(std::optional<bool> active) : set_(active.has_value()) {
    if (!set_) return;
    // Read before the write below, which replaces the value that the destructor puts back.
    previous_ = ReadThemeActive();
    EXPECT_TRUE(previous_.has_value()) << "ThemeActive not read";
    EXPECT_TRUE(WriteThemeActive(*active ? L"1" : L"0")) << "ThemeActive not written";
  }
  ~DesktopTheme() {
    if (set_ && previous_) {
      EXPECT_TRUE(WriteThemeActive(*previous_)) << "ThemeActive not set back";
    }
  }
  DesktopTheme(const DesktopTheme&) = delete;
  DesktopTheme& operator=(const DesktopTheme&) = delete;

 private:
  bool set_;
  std::optional<std::wstring> previous_;
};

// A variable of this process's environment, which the children it starts inherit.
class ChildVariable {
 public:
  // An empty value removes the variable, so the child finds it unset rather than empty.
  ChildVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    ::SetEnvironmentVariableW(name_, value.empty() ? nullptr : value.c_str());
  }
  ~ChildVariable() { ::SetEnvironmentVariableW(name_, nullptr); }
  ChildVariable(const ChildVariable&) = delete;
  ChildVariable& operator=(const ChildVariable&) = delete;

 private:
  // Kept as a pointer, not copied: the name must live as long as this object, as the constants
  // above do.
  const wchar_t* name_;
};

}  // namespace

DWORD RunTestsInChild(const std::wstring& filter, const ChildRunSettings& settings) {
  // Stands for a run without a result. It differs from the 0 and 1 that a Google Test program
  // normally returns, so a caller can tell it from failed tests.
  constexpr DWORD kNotRun = 0xFFFFFFFF;
  const std::wstring program = win32_test::ThisProgramPath();
  if (program.empty()) {
    ADD_FAILURE() << "this program's path is too long";
    return kNotRun;
  }
  // These locals last until the function returns, which is after the wait, so the child starts and
  // runs under the settings. They are undone in reverse order on the early returns too.
  ScopedDesktopDpi dpi(settings.dpi);
  ChildVariable dpiForChild(kDpiVariable, settings.dpi != 0 ? std::to_wstring(settings.dpi) : L"");
  DesktopTheme theme(settings.themeActive);
  // Three states reach the child: "on", "off", or no variable when the theme is left as it is.
  ChildVariable themeForChild(
      kThemeVariable, settings.themeActive ? (*settings.themeActive ? L"on" : L"off") : L"");
  ChildVariable schemeForChild(kSchemeVariable, settings.colourScheme);

  std::wstring commandLine = L"\"" + program + L"\" --gtest_filter=" + filter;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  // The child writes its test output where this program does. That also needs the handles to be
  // inherited, hence the TRUE passed to CreateProcessW.
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  // The system applies this position to the child's first overlapped window that is created with
  // CW_USEDEFAULT; other windows ignore it.
  if (settings.startPosition) {
    startup.dwFlags |= STARTF_USEPOSITION;
    startup.dwX = static_cast<DWORD>(settings.startPosition->x);
    startup.dwY = static_cast<DWORD>(settings.startPosition->y);
  }
  host::win32::UniqueProcessInformation started;
  // CreateProcessW may write into the command line, so it gets the string's own buffer. The null
  // environment hands the child this process's variables, with those set above.
  if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, started.put())) {
    ADD_FAILURE() << "the child did not start, error " << ::GetLastError();
    return kNotRun;
  }
  const HANDLE process = started.get().hProcess;
  // TerminateProcess only asks for the end, so a second wait follows it: the settings should not
  // go back while the child still runs.
  if (::WaitForSingleObject(process, kChildLimitMs) != WAIT_OBJECT_0) {
    ::TerminateProcess(process, kNotRun);
    ::WaitForSingleObject(process, kChildLimitMs);
    ADD_FAILURE() << "the child did not end within " << kChildLimitMs << " ms";
    return kNotRun;
  }
  DWORD exitCode = kNotRun;
  ::GetExitCodeProcess(process, &exitCode);
  return exitCode;
}

std::optional<bool> ThemeSetByParent() {
  wchar_t value[8] = {};
  const DWORD length = ::GetEnvironmentVariableW(kThemeVariable, value, 8);
  // The call gives the length without the ending zero when the text fits, and the size needed when
  // it does not; 0 means unset. "off" gives 3 and reads as false, while 8 or more counts as not
  // set.
  if (length == 0 || length >= 8) return std::nullopt;
  return std::wstring(value) == L"on";
}

std::wstring ColourSchemeSetByParent() {
  wchar_t value[32] = {};
  const DWORD length = ::GetEnvironmentVariableW(kSchemeVariable, value, 32);
  // A name of up to 31 characters fits; a longer one gives an empty text, the same as an unset
  // variable.
  return length > 0 && length < 32 ? std::wstring(value, length) : std::wstring();
}

int DpiSetByParent() {
  wchar_t value[16] = {};
  DWORD length = ::GetEnvironmentVariableW(kDpiVariable, value, 16);
  // "120" gives 120, and an unset variable gives 0, the value that also means an unchanged DPI in
  // the parent's settings.
  return length > 0 && length < 16 ? _wtoi(value) : 0;
}

}  // namespace wine_test
