/*
 * Finds a process's dialogs, picks out the message boxes by their prompt control, and reads or
 * answers them from outside. WaitForMessageBox polls until one box can be read whole, and its
 * result is what AnswerMessageBox takes. That answer returns only once the box's window is
 * destroyed, so the next wait cannot pick up the same box.
 */
#include "MessageBoxes.h"

#include "Report.h"
#include "Waiting.h"
#include "WindowFinding.h"

namespace e2e {
namespace {

constexpr int kPromptId = 0xFFFF;

}  // namespace

bool IsShownMessageBox(HWND box) {
  return ::IsWindowVisible(box) && ::GetDlgItem(box, kPromptId) != nullptr;
}

const wchar_t* ButtonName(int buttonId) {
  switch (buttonId) {
    case IDOK:
      return L"OK";
    case IDYES:
      return L"Yes";
    case IDNO:
      return L"No";
    default:
      return L"?";
  }
}

std::vector<HWND> MessageBoxesOf(DWORD processId) {
  // This is the class of dialogs in general, so callers still need IsShownMessageBox to tell a
  // message box.
  return TopLevelWindows({.processId = processId, .className = L"#32770"});
}

SeenMessageBox WaitForMessageBox(DWORD processId) {
  SeenMessageBox seen;
  WaitFor(L"a message box", [&] {
    for (HWND box : MessageBoxesOf(processId)) {
      // A box still hidden or without its prompt is passed over and looked at again on the next
      // poll.
      if (!IsShownMessageBox(box)) continue;
      seen.window = box;
      seen.title = TextOf(box);
      seen.prompt = TextOf(::GetDlgItem(box, kPromptId));
      // A box that went while it was read (a question taken down with the form) was
      // never there for the user to answer.
      if (IsShownMessageBox(box)) return true;
    }
    return false;
  });
  return seen;
}

void AnswerMessageBox(const SeenMessageBox& box, int buttonId) {
  HWND button = ::GetDlgItem(box.window, buttonId);
  Check(button != nullptr,
        L"the box " + Quoted(box.title) + L" has no " + ButtonName(buttonId) + L" button");
  ::PostMessageW(button, BM_CLICK, 0, 0);
  WaitFor(L"the box " + Quoted(box.title) + L" to close", [&] { return !::IsWindow(box.window); });
}

}  // namespace e2e
