/*
 * Renames the notepad.exe files it finds by adding a suffix, and keeps their original paths so the
 * destructor can name them back. Leftovers are restored before the search, so a file left renamed
 * by a killed run is hidden and restored like the others. A failed rename undoes the earlier ones
 * before it is reported.
 */
#include "HiddenNotepad.h"

#include <windows.h>

#include "Report.h"

namespace e2e {
namespace {

constexpr wchar_t kHiddenSuffix[] = L".runheld-e2e-hidden";

std::vector<std::wstring> SearchedNotepadPaths() {
  wchar_t folder[MAX_PATH] = {};
  std::vector<std::wstring> paths;
  if (::GetSystemDirectoryW(folder, MAX_PATH) != 0)
    paths.push_back(std::wstring(folder) + L"\\notepad.exe");
  if (::GetWindowsDirectoryW(folder, MAX_PATH) != 0) {
    paths.push_back(std::wstring(folder) + L"\\notepad.exe");
    paths.push_back(std::wstring(folder) + L"\\System\\notepad.exe");
  }
  return paths;
}

bool Exists(const std::wstring& path) {
  return ::GetFileAttributesW(path.c_str()) != INVALID_FILE_ATTRIBUTES;
}

}  // namespace

HiddenNotepad::HiddenNotepad() {
  RestoreLeftovers();
  for (const std::wstring& path : SearchedNotepadPaths()) {
    if (!Exists(path)) continue;
    if (!::MoveFileExW(path.c_str(), (path + kHiddenSuffix).c_str(), 0)) {
      // Read before RestoreLeftovers, whose file calls overwrite the last error. The restore is
      // needed because a constructor that throws gets no destructor call.
      DWORD error = ::GetLastError();
      RestoreLeftovers();
      Fail(L"could not rename " + path + L" (error " + std::to_wstring(error) + L")");
    }
    hidden_.push_back(path);
  }
}

HiddenNotepad::~HiddenNotepad() {
  for (const std::wstring& path : hidden_) {
    ::MoveFileExW((path + kHiddenSuffix).c_str(), path.c_str(), 0);
  }
}

void HiddenNotepad::RestoreLeftovers() {
  for (const std::wstring& path : SearchedNotepadPaths()) {
    const std::wstring hidden = path + kHiddenSuffix;
    // A notepad.exe already in place is not replaced.
    if (Exists(hidden) && !Exists(path)) ::MoveFileExW(hidden.c_str(), path.c_str(), 0);
  }
}

}  // namespace e2e
