// What the program hands the enhanced unit to show while Notepad runs, and once it has
// ended, as a user reads it. The calls of the tests and the bench take the same texts,
// and the end-to-end driver expects them on the form.
#pragma once

#include <array>
#include <string>

namespace win32_test {

inline const std::array<std::wstring, 3> kStatusTexts = {L"Please Wait.", L"Running Notepad.",
                                                         L"Close NotePad when done."};
inline const std::wstring kEndMessage = L"Shell'd Application has terminated.";

}  // namespace win32_test
