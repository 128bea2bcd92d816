/*
 * Runs a small state machine, one step per timer tick, that acts on the dialog like a user and
 * records what it sees. Start arms it; the ticks then press Tab, look at the focus, click "About",
 * and find and answer the box that opens. Results gather in member fields, which Problems turns
 * into one text once the wait is over.
 */
#include "DuringTheWait.h"

#include <utility>

#include "DialogIds.h"
#include "WaitDialog.h"

namespace {

// The box to look for, and the dialog to tell it from: both are of the dialog class.
struct BoxSearch {
  HWND dialog;
  HWND box;
};

}  // namespace

DuringTheWait::DuringTheWait(HWND dialog, std::wstring appTitle, std::wstring statusText)
    : dialog_(dialog), appTitle_(std::move(appTitle)), statusText_(std::move(statusText)) {}

void DuringTheWait::Start() { step_ = Step::kPressTab; }

void DuringTheWait::OnTick() {
  if (step_ == Step::kIdle) return;
  // Looked at on each tick once started, whatever the step, because one sighting at any moment of
  // the wait is enough.
  if (WindowTextOf(::GetDlgItem(dialog_, IDC_STATUS)) == statusText_) statusTextSeen_ = true;
  switch (step_) {
    case Step::kPressTab: {
      // As a user would: the key goes to the focused button; only dialog navigation moves
      // the focus on.
      HWND cancel = ::GetDlgItem(dialog_, IDC_CANCEL_WAIT);
      ::SetFocus(cancel);
      ::PostMessageW(cancel, WM_KEYDOWN, VK_TAB, 0x000F0001);
      ::PostMessageW(cancel, WM_KEYUP, VK_TAB, 0xC00F0001);
      // The posted keys are handled after this tick returns, so their effect can be examined on
      // the next tick at the earliest.
      step_ = Step::kExpectFocusMoved;
      return;
    }
    case Step::kExpectFocusMoved:
      focusMoved_ = ::GetFocus() == ::GetDlgItem(dialog_, IDC_ABOUT);
      // The click opens the box inside the pump; the next ticks come from its loop.
      step_ = Step::kExpectBox;
      ::PostMessageW(::GetDlgItem(dialog_, IDC_ABOUT), BM_CLICK, 0, 0);
      return;
    case Step::kExpectBox: {
      BoxSearch search{dialog_, nullptr};
      ::EnumThreadWindows(::GetCurrentThreadId(), &DuringTheWait::FindBox,
                          reinterpret_cast<LPARAM>(&search));
      // With no box found yet the step stays as it is, and the next tick searches again.
      if (search.box != nullptr) InspectAndAnswer(search.box);
      return;
    }
    case Step::kIdle:
    case Step::kDone:
      return;
  }
}

BOOL CALLBACK DuringTheWait::FindBox(HWND window, LPARAM searchPointer) {
  auto* search = reinterpret_cast<BoxSearch*>(searchPointer);
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  // The dialog shares the box's window class, so it has to be ruled out by handle.
  if (window == search->dialog || ::lstrcmpW(className, L"#32770") != 0 ||
      !::IsWindowVisible(window)) {
    return TRUE;
  }
  search->box = window;
  return FALSE;
}

void DuringTheWait::InspectAndAnswer(HWND box) {
  boxOwner_ = ::GetWindow(box, GW_OWNER);
  // A modal box disables its owner, so a dialog still enabled here would accept input behind the
  // box.
  dialogTookInput_ = ::IsWindowEnabled(dialog_) != FALSE;
  boxTitle_ = WindowTextOf(box);
  step_ = Step::kDone;
  ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

std::wstring DuringTheWait::Problems() const {
  std::wstring problems;
  auto add = [&problems](const std::wstring& problem) {
    problems += (problems.empty() ? L"" : L"; ") + problem;
  };
  // The tests below run even then, on fields that may still hold their defaults, so a wait that
  // ends early can list several problems at once.
  if (step_ != Step::kDone) {
    add(L"the checks during the wait did not finish: give a program that runs two seconds or more");
  }
  if (!focusMoved_) add(L"Tab during the wait did not move the focus to \"About\"");
  if (boxOwner_ != dialog_) add(L"the box during the wait is not owned by the dialog");
  if (dialogTookInput_) add(L"the dialog took input while the box was open");
  if (boxTitle_ != appTitle_) add(L"the box's title is \"" + boxTitle_ + L"\"");
  if (!statusTextSeen_) add(L"the status line showed no status text during the wait");
  return problems;
}
