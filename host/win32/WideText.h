// host::Text is UTF-16, as wchar_t is on Windows, so wide Win32 calls take it as is.
#pragma once

#include <cstddef>
#include <string>

#include "host/Text.h"

namespace host::win32 {

static_assert(sizeof(wchar_t) == sizeof(char16_t), "wchar_t must be UTF-16 on Windows");

inline const wchar_t* WidePointer(const Text& text) {
  return reinterpret_cast<const wchar_t*>(text.c_str());
}

inline std::wstring ToWide(const Text& text) { return std::wstring(text.begin(), text.end()); }

inline Text FromWide(const wchar_t* chars, std::size_t count) {
  return Text(reinterpret_cast<const char16_t*>(chars), count);
}

inline Text FromWide(const std::wstring& text) { return FromWide(text.data(), text.size()); }

}  // namespace host::win32
