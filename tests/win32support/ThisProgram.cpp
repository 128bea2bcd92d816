/*
 * Builds paths from the running executable's own location rather than from the working directory.
 */
#include "tests/win32support/ThisProgram.h"

#include <windows.h>

namespace win32_test {

std::wstring ThisProgramPath() {
  std::wstring path(MAX_PATH, L'\0');
  const DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  // A path that fills the buffer was cut short.
  path.resize(length < path.size() ? length : 0);
  return path;
}

std::wstring BesideThisProgram(const wchar_t* name) {
  std::wstring path = ThisProgramPath();
  // Keeps the trailing separator; when none is found, npos + 1 wraps to 0 and only the name is
  // left.
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + name;
}

std::wstring ChildPath() { return BesideThisProgram(L"runheld_child.exe"); }

std::wstring ChildCommandLine(const std::wstring& arguments) {
  return L"\"" + ChildPath() + L"\" " + arguments;
}

}  // namespace win32_test
