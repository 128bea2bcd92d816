/*
 * Finds top-level windows through a filter and reads their class, text and place. The windows
 * belong to another process, so text is fetched by messages with a time limit, and a window that
 * doesn't answer reads as empty.
 */
#include "WindowFinding.h"

namespace e2e {
namespace {

constexpr UINT kAnswerTimeoutMs = 5000;

struct Search {
  const TopLevelFilter* filter;
  std::vector<HWND> found;
};

// Returning TRUE keeps the enumeration going, also for windows that are passed over. A zero
// process id or a null class name in the filter means that it isn't tested.
BOOL CALLBACK CollectWindow(HWND window, LPARAM searchAddress) {
  auto& search = *reinterpret_cast<Search*>(searchAddress);
  const TopLevelFilter& filter = *search.filter;
  if (filter.processId != 0 && ProcessOfWindow(window) != filter.processId) return TRUE;
  if (filter.visibleOnly && !::IsWindowVisible(window)) return TRUE;
  if (filter.className != nullptr && ClassOf(window) != filter.className) return TRUE;
  search.found.push_back(window);
  return TRUE;
}

}  // namespace

std::vector<HWND> TopLevelWindows(const TopLevelFilter& filter) {
  // The filter is held by address, which is enough because EnumWindows returns only after its last
  // callback.
  Search search{&filter, {}};
  ::EnumWindows(CollectWindow, reinterpret_cast<LPARAM>(&search));
  return search.found;
}

DWORD ProcessOfWindow(HWND window) {
  DWORD processId = 0;
  ::GetWindowThreadProcessId(window, &processId);
  return processId;
}

std::wstring ClassOf(HWND window) {
  wchar_t name[256] = {};
  int length = ::GetClassNameW(window, name, 256);
  return std::wstring(name, static_cast<std::size_t>(length > 0 ? length : 0));
}

std::wstring TextOf(HWND window) {
  DWORD_PTR length = 0;
  if (!::SendMessageTimeoutW(window, WM_GETTEXTLENGTH, 0, 0, SMTO_ABORTIFHUNG, kAnswerTimeoutMs,
                             &length)) {
    return {};
  }
  // The text may grow between the two messages (a status text replacing a shorter one):
  // read into room to spare, and again with more room when it came back full.
  std::wstring text(length + 256, L'\0');
  for (;;) {
    DWORD_PTR copied = 0;
    if (!::SendMessageTimeoutW(window, WM_GETTEXT, text.size(), reinterpret_cast<LPARAM>(&text[0]),
                               SMTO_ABORTIFHUNG, kAnswerTimeoutMs, &copied)) {
      return {};
    }
    // WM_GETTEXT copies at most one character less than the buffer size: 255 copied into 256 may
    // be cut short, so the loop retries with 512.
    if (copied + 1 < text.size()) {
      text.resize(copied);
      return text;
    }
    text.assign(text.size() * 2, L'\0');
  }
}

RECT RectInParent(HWND window) {
  RECT place{};
  ::GetWindowRect(window, &place);
  ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
  return place;
}

}  // namespace e2e
