/*
 * Checks keyboard navigation and box ownership as a small state machine that moves at most one
 * step per timer tick. Start arms it, OnTick posts input on one tick and looks at its effect on a
 * later one, and Problems turns the recorded results into text. A full run takes at least three
 * ticks.
 */
#include "WaitChecks.h"

#include <utility>

WaitChecks::WaitChecks(ExampleWindow& window, std::wstring appTitle)
    : window_(window), appTitle_(std::move(appTitle)) {}

void WaitChecks::Start() { step_ = Step::PressTab; }

void WaitChecks::OnTick() {
  switch (step_) {
    case Step::PressTab:
      // As a user would: the key goes to the focused button; only dialog navigation
      // moves the focus on.
      ::SetFocus(window_.CancelButton());
      ::PostMessageW(window_.CancelButton(), WM_KEYDOWN, VK_TAB, 0x000F0001);
      ::PostMessageW(window_.CancelButton(), WM_KEYUP, VK_TAB, 0xC00F0001);
      // Posted keys are only queued here; the loop handles them after this tick returns, so the
      // focus can be judged no sooner than the next tick.
      step_ = Step::ExpectFocusMoved;
      return;
    case Step::ExpectFocusMoved:
      focusMoved_ = ::GetFocus() == window_.AboutButton();
      // The click opens the box inside the pump; the next ticks come from its loop.
      step_ = Step::ExpectBox;
      ::PostMessageW(window_.AboutButton(), BM_CLICK, 0, 0);
      return;
    case Step::ExpectBox: {
      HWND box = nullptr;
      ::EnumThreadWindows(::GetCurrentThreadId(), &WaitChecks::FindBox,
                          reinterpret_cast<LPARAM>(&box));
      // With no box yet, the step stays the same and the next tick searches again.
      if (box != nullptr) InspectAndAnswer(box);
      return;
    }
    case Step::Idle:
    case Step::Done:
      return;
  }
}

BOOL CALLBACK WaitChecks::FindBox(HWND window, LPARAM found) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  // #32770 is the system's dialog class, which message boxes use; TRUE continues the enumeration,
  // FALSE below ends it at the first match.
  if (::lstrcmpW(className, L"#32770") != 0 || !::IsWindowVisible(window)) return TRUE;
  *reinterpret_cast<HWND*>(found) = window;
  return FALSE;
}

void WaitChecks::InspectAndAnswer(HWND box) {
  boxOwner_ = ::GetWindow(box, GW_OWNER);
  ownerTookInput_ = ::IsWindowEnabled(window_.Handle()) != FALSE;
  boxTitle_ = WindowTextOf(box);
  // Owner, enabled state and title are read before the answer, which closes the box.
  step_ = Step::Done;
  ::SendMessageW(box, WM_COMMAND, MAKEWPARAM(IDOK, BN_CLICKED), 0);
}

std::wstring WaitChecks::Problems() const {
  // Unfinished checks leave fields at their defaults, which would read as failures.
  if (step_ != Step::Done) {
    return L"the checks during the wait did not finish: give a program that runs a second or more";
  }
  std::wstring problems;
  auto add = [&problems](const std::wstring& problem) {
    problems += (problems.empty() ? L"" : L"; ") + problem;
  };
  if (!focusMoved_) add(L"Tab during the wait did not move the focus to \"About\"");
  if (boxOwner_ != window_.Handle()) add(L"the box during the wait is not owned by the window");
  if (ownerTookInput_) add(L"the window took input while the box was open");
  if (boxTitle_ != appTitle_) add(L"the box's title is \"" + boxTitle_ + L"\"");
  return problems;
}
