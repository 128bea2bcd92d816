/*
 * Converts between UTF-8 and UTF-16 one code point at a time: each direction decodes and checks a
 * sequence, puts U+FFFD in place of a bad one, and has an Append helper encode the result. The
 * remaining functions work on single UTF-16 units and know only ASCII digits, spaces and letters.
 */
#include "host/Text.h"

namespace host {

namespace {

constexpr char32_t kReplacementCharacter = 0xFFFD;

bool IsHighSurrogate(char32_t unit) { return unit >= 0xD800 && unit <= 0xDBFF; }
bool IsLowSurrogate(char32_t unit) { return unit >= 0xDC00 && unit <= 0xDFFF; }

void AppendUtf16(Text& out, char32_t codePoint) {
  if (codePoint < 0x10000) {
    out.push_back(static_cast<char16_t>(codePoint));
    return;
  }
  // Above U+FFFF, the 20 bits left after the subtraction are split over two units. U+1F600 leaves
  // 0xF600, whose upper part 0x3D gives 0xD83D and lower part 0x200 gives 0xDE00.
  codePoint -= 0x10000;
  out.push_back(static_cast<char16_t>(0xD800 + (codePoint >> 10)));
  out.push_back(static_cast<char16_t>(0xDC00 + (codePoint & 0x3FF)));
}

void AppendUtf8(std::string& out, char32_t codePoint) {
  if (codePoint < 0x80) {
    out.push_back(static_cast<char>(codePoint));
  } else if (codePoint < 0x800) {
    out.push_back(static_cast<char>(0xC0 | (codePoint >> 6)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else if (codePoint < 0x10000) {
    out.push_back(static_cast<char>(0xE0 | (codePoint >> 12)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  } else {
    out.push_back(static_cast<char>(0xF0 | (codePoint >> 18)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 12) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | ((codePoint >> 6) & 0x3F)));
    out.push_back(static_cast<char>(0x80 | (codePoint & 0x3F)));
  }
}

// Letters outside A to Z come back unchanged, so names that differ in the case of an accented
// letter do not match.
char16_t AsciiLower(char16_t c) { return (c >= u'A' && c <= u'Z') ? c + (u'a' - u'A') : c; }

}  // namespace

Text DecimalText(std::int64_t value) {
  const std::string digits = std::to_string(value);
  return Text(digits.begin(), digits.end());
}

// Malformed input becomes U+FFFD rather than an exception: fixtures and literals are
// the only callers, and a visible replacement is easier to spot than a throw.
Text TextFromUtf8(const std::string& utf8) {
  Text out;
  out.reserve(utf8.size());
  std::size_t i = 0;
  while (i < utf8.size()) {
    const auto lead = static_cast<unsigned char>(utf8[i]);
    int continuation = 0;
    char32_t codePoint = 0;
    // Smallest code point that needs this sequence length. It exposes overlong forms: C0 80
    // decodes to 0, below 0x80, and is replaced.
    char32_t minimum = 0;
    if (lead < 0x80) {
      codePoint = lead;
    } else if ((lead & 0xE0) == 0xC0) {
      continuation = 1, codePoint = lead & 0x1F, minimum = 0x80;
    } else if ((lead & 0xF0) == 0xE0) {
      continuation = 2, codePoint = lead & 0x0F, minimum = 0x800;
    } else if ((lead & 0xF8) == 0xF0) {
      continuation = 3, codePoint = lead & 0x07, minimum = 0x10000;
    } else {
      // A stray continuation byte, or a lead byte from F8 up, costs one byte and yields one
      // U+FFFD.
      AppendUtf16(out, kReplacementCharacter);
      ++i;
      continue;
    }
    std::size_t next = i + 1;
    bool wellFormed = true;
    for (int k = 0; k < continuation; ++k, ++next) {
      // The byte that breaks a sequence is not consumed; the outer loop reads it again as a lead.
      // C3 41 therefore gives U+FFFD followed by "A".
      if (next >= utf8.size() || (static_cast<unsigned char>(utf8[next]) & 0xC0) != 0x80) {
        wellFormed = false;
        break;
      }
      codePoint = (codePoint << 6) | (static_cast<unsigned char>(utf8[next]) & 0x3F);
    }
    if (!wellFormed || codePoint < minimum || codePoint > 0x10FFFF ||
        (codePoint >= 0xD800 && codePoint <= 0xDFFF)) {
      codePoint = kReplacementCharacter;
    }
    AppendUtf16(out, codePoint);
    i = next;
  }
  return out;
}

std::string Utf8FromText(const Text& text) {
  std::string out;
  out.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    char32_t unit = text[i];
    if (IsHighSurrogate(unit) && i + 1 < text.size() && IsLowSurrogate(text[i + 1])) {
      // Reverses the split in AppendUtf16: 0xD83D 0xDE00 becomes 0x10000 + 0xF400 + 0x200 =
      // 0x1F600. The extra ++i steps over the low half, which would otherwise be taken for an
      // unpaired one.
      unit = 0x10000 + ((unit - 0xD800) << 10) + (text[i + 1] - 0xDC00);
      ++i;
    } else if (IsHighSurrogate(unit) || IsLowSurrogate(unit)) {
      unit = kReplacementCharacter;
    }
    AppendUtf8(out, unit);
  }
  return out;
}

Text TrimSpaces(const Text& text) {
  const auto first = text.find_first_not_of(u' ');
  // Text that is empty or all spaces ends here; substr would throw for a start of npos.
  if (first == Text::npos) return Text();
  const auto last = text.find_last_not_of(u' ');
  return text.substr(first, last - first + 1);
}

bool SameNameIgnoringCase(const Text& a, const Text& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t i = 0; i < a.size(); ++i) {
    if (AsciiLower(a[i]) != AsciiLower(b[i])) return false;
  }
  return true;
}

}  // namespace host
