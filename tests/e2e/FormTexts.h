// The texts the form and its message boxes show a user, as the driver expects to read
// them.
#pragma once

#include <string>

#include "tests/win32support/StatusTexts.h"

namespace e2e::texts {

inline const std::wstring kAppTitle = L"Runheld";

// The adjacent literals join into one line of text: the breaks in the source are not in the
// message.
inline const std::wstring kNotFound =
    L"The \"Notepad.exe\" program cannot be found in any folder listed in the PATH "
    L"environment variable.";

inline const std::wstring kSimpleTrue = L"RunholdSimple ended with a result of True";
inline const std::wstring kSimpleFalse = L"RunholdSimple ended with a result of False";
inline const std::wstring kEnhancedTrue = L"RunholdEnhanced ended with a result of: True";

// For example, 6 and "Overflow" give three lines, the last two being "Runhold Error Number: 6" and
// "Error Description: Overflow".
inline std::wstring EnhancedFalse(int errorNumber, const std::wstring& errorText) {
  return L"RunholdEnhanced ended with a result of: False\r\nRunhold Error Number: " +
         std::to_wstring(errorNumber) + L"\r\nError Description: " + errorText;
}
inline const std::wstring kAlreadyRunning =
    L"RunholdEnhanced is already running one Shell'd program. It supports only one program "
    L"at a time.";

// The two question titles differ from each other and from kAppTitle, so a title alone tells a
// question from a result box.
inline const std::wstring kEnhancedQuestionTitle = L"RunholdEnhanced";
inline const std::wstring kSimpleQuestionTitle = L"Runhold";
// `unit` is put in as given, and the space between the colon and the line break is part of the
// expected text.
inline std::wstring StillRunningQuestion(const std::wstring& unit) {
  return L"The shelled program in " + unit +
         L": \r\nNotepad.exe\r\nis still running. Are you sure you want to close this form?";
}

inline const std::wstring kInitializing = L"Initializing";
using win32_test::kEndMessage;
using win32_test::kStatusTexts;

}  // namespace e2e::texts
