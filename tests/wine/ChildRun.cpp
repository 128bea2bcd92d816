#include "ChildRun.h"

#include <gtest/gtest.h>

#include "host/win32/UniqueHandle.h"
#include "tests/win32support/ThisProgram.h"

namespace wine_test {
namespace {

constexpr wchar_t kDpiVariable[] = L"RUNHELD_TEST_DPI";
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
class DesktopDpi {
 public:
  explicit DesktopDpi(int dpi) : set_(dpi != 0) {
    if (set_) {
      EXPECT_TRUE(WriteDesktopDpi(static_cast<DWORD>(dpi))) << "LogPixels not written";
    }
  }
  ~DesktopDpi() {
    if (set_) {
      EXPECT_TRUE(WriteDesktopDpi(kUsualDpi)) << "LogPixels not set back to 96";
    }
  }
  DesktopDpi(const DesktopDpi&) = delete;
  DesktopDpi& operator=(const DesktopDpi&) = delete;

 private:
  bool set_;
};

// A variable of this process's environment, which the children it starts inherit.
class ChildVariable {
 public:
  ChildVariable(const wchar_t* name, const std::wstring& value) : name_(name) {
    ::SetEnvironmentVariableW(name_, value.empty() ? nullptr : value.c_str());
  }
  ~ChildVariable() { ::SetEnvironmentVariableW(name_, nullptr); }
  ChildVariable(const ChildVariable&) = delete;
  ChildVariable& operator=(const ChildVariable&) = delete;

 private:
  const wchar_t* name_;
};

}  // namespace

DWORD RunTestsInChild(const std::wstring& filter, const ChildRunSettings& settings) {
  constexpr DWORD kNotRun = 0xFFFFFFFF;
  const std::wstring program = win32_test::ThisProgramPath();
  if (program.empty()) {
    ADD_FAILURE() << "this program's path is too long";
    return kNotRun;
  }
  DesktopDpi dpi(settings.dpi);
  ChildVariable dpiForChild(kDpiVariable, settings.dpi != 0 ? std::to_wstring(settings.dpi) : L"");

  std::wstring commandLine = L"\"" + program + L"\" --gtest_filter=" + filter;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  startup.dwFlags = STARTF_USESTDHANDLES;
  startup.hStdInput = ::GetStdHandle(STD_INPUT_HANDLE);
  startup.hStdOutput = ::GetStdHandle(STD_OUTPUT_HANDLE);
  startup.hStdError = ::GetStdHandle(STD_ERROR_HANDLE);
  if (settings.startPosition) {
    startup.dwFlags |= STARTF_USEPOSITION;
    startup.dwX = static_cast<DWORD>(settings.startPosition->x);
    startup.dwY = static_cast<DWORD>(settings.startPosition->y);
  }
  host::win32::UniqueProcessInformation started;
  if (!::CreateProcessW(program.c_str(), &commandLine[0], nullptr, nullptr, TRUE, 0, nullptr,
                        nullptr, &startup, started.put())) {
    ADD_FAILURE() << "the child did not start, error " << ::GetLastError();
    return kNotRun;
  }
  const HANDLE process = started.get().hProcess;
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

int DpiSetByParent() {
  wchar_t value[16] = {};
  DWORD length = ::GetEnvironmentVariableW(kDpiVariable, value, 16);
  return length > 0 && length < 16 ? _wtoi(value) : 0;
}

}  // namespace wine_test
