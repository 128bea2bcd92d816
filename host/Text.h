// The program's text type and the few text helpers every layer needs.
#pragma once

#include <cstdint>
#include <string>

namespace host {

// Wide (UTF-16) text, as the forms run time hands it around.
using Text = std::u16string;

// Signed decimal, no padding: "-5", "0", "1400".
Text DecimalText(std::int64_t value);

// ASCII/UTF-8 source text to Text; for literals and test fixtures.
Text TextFromUtf8(const std::string& utf8);
std::string Utf8FromText(const Text& text);

// Copy without leading and trailing U+0020; tabs and other white space stay.
Text TrimSpaces(const Text& text);

// Property names are looked up without regard to ASCII case ("hwnd" finds "hWnd").
bool SameNameIgnoringCase(const Text& a, const Text& b);

}  // namespace host
