// The pieces that scenarios are joined from: what a user does to reach a state.
#pragma once

#include <initializer_list>
#include <string>
#include <vector>

#include "FormTexts.h"
#include "Steps.h"

namespace e2e {

inline const std::wstring kEnhancedQuestion = texts::StillRunningQuestion(L"RunholdEnhanced");
inline const std::wstring kSimpleQuestion = texts::StillRunningQuestion(L"RunholdSimple");
inline const std::wstring kEnhancedCancelled = texts::EnhancedFalse(0, L"");

std::vector<Step> Join(std::initializer_list<std::vector<Step>> parts);

// Selects "RunholdEnhanced", and "By HWnd Of Control" with `byHWnd`.
std::vector<Step> ChooseEnhanced(bool byHWnd);

// "Shell To Notepad" with the enhanced unit, up to Notepad on the screen.
std::vector<Step> ShellEnhancedStarted();
// ... and on to its first status text.
std::vector<Step> ShellEnhanced();

// "Shell To Notepad" with the simple unit, up to Notepad on the screen.
std::vector<Step> ShellSimple();

// While the simple unit waits, a second click runs the enhanced unit inside that wait.
std::vector<Step> BothUnitsWaiting();

}  // namespace e2e
