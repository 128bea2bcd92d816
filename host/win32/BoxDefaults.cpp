#include "host/win32/BoxDefaults.h"

#include <string>

#include "host/win32/WideText.h"

namespace host::win32 {
namespace {

BOOL CALLBACK TakeFirstVisible(HWND window, LPARAM found) {
  if (!::IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

}  // namespace

// The program's file name without folder and extension, as a program that names no
// title of its own is known.
Text ProgramFileTitle() {
  // The system cuts the name short, with ERROR_INSUFFICIENT_BUFFER on Vista and later
  // (and Wine), when it does not fit; only what fits in the buffer is read.
  std::wstring path(MAX_PATH, L'\0');
  for (;;) {
    DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
    if (length == 0) return {};
    if (length < path.size()) {
      path.resize(length);
      break;
    }
    if (path.size() >= 32768) return {};  // the longest path the system knows
    path.resize(path.size() * 2);
  }
  path.erase(0, path.find_last_of(L"\\/:") + 1);
  const std::size_t dot = path.find_last_of(L'.');
  if (dot != std::wstring::npos && dot > 0) path.resize(dot);
  return FromWide(path);
}

// The thread's active window, or, when it has none, its first visible top-level window
// in the system's list (topmost first): a program that the caller started takes the
// activation with it (under Wine GetActiveWindow is then 0), and the caller's window
// should still own the next box.
HWND DefaultBoxOwner() {
  if (HWND active = ::GetActiveWindow()) return active;
  HWND found = nullptr;
  ::EnumThreadWindows(::GetCurrentThreadId(), &TakeFirstVisible, reinterpret_cast<LPARAM>(&found));
  return found;
}

}  // namespace host::win32
