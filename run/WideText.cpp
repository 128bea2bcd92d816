/*
 * Converts between std::wstring and host::Text in one pass; where wchar_t is as wide as char16_t
 * both directions copy units unchanged, elsewhere values from 0x10000 up become surrogate pairs
 * and are joined again.
 */
#include "run/WideText.h"

namespace runheld::detail {

host::Text ToText(const std::wstring& wide) {
  host::Text text;
  text.reserve(wide.size());
  for (const wchar_t c : wide) {
    const auto code = static_cast<char32_t>(c);
    if constexpr (sizeof(wchar_t) == sizeof(char16_t)) {
      text += static_cast<char16_t>(code);
    } else if (code >= 0x10000) {
      // 0x1F600 leaves 0xF600 here: its upper bits give 0xD83D, its lower ten 0xDE00.
      text += static_cast<char16_t>(0xD800 + ((code - 0x10000) >> 10));
      text += static_cast<char16_t>(0xDC00 + ((code - 0x10000) & 0x3FF));
    } else {
      text += static_cast<char16_t>(code);
    }
  }
  return text;
}

std::wstring FromText(const host::Text& text) {
  std::wstring wide;
  wide.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t code = text[i];
    if constexpr (sizeof(wchar_t) != sizeof(char16_t)) {
      // A surrogate without its partner is not joined and passes through as it is.
      if (code >= 0xD800 && code < 0xDC00 && i + 1 < text.size() && text[i + 1] >= 0xDC00 &&
          text[i + 1] < 0xE000) {
        code = 0x10000 + ((code - 0xD800) << 10) + (text[++i] - 0xDC00);
      }
    }
    wide += static_cast<wchar_t>(code);
  }
  return wide;
}

}  // namespace runheld::detail
