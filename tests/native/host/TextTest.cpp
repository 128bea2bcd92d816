/*
 * Pins the text helpers at their edges: trimming, decimal output, UTF-8 conversion with U+FFFD for
 * malformed input, and name comparison.
 */
#include <gtest/gtest.h>

#include "host/Text.h"

namespace {

TEST(TextTest, TrimSpacesRemovesOnlyU0020) {
  EXPECT_EQ(host::TrimSpaces(u"  a b  "), u"a b");
  EXPECT_EQ(host::TrimSpaces(u"    "), u"");
  EXPECT_EQ(host::TrimSpaces(u""), u"");
  // A tab stops the trimming, so the space behind the first tab stays.
  EXPECT_EQ(host::TrimSpaces(u"\t x\t"), u"\t x\t");
  EXPECT_EQ(host::TrimSpaces(u" \u00A0 "), u"\u00A0");
}

TEST(TextTest, DecimalTextHasNoPadding) {
  EXPECT_EQ(host::DecimalText(0), u"0");
  EXPECT_EQ(host::DecimalText(-5), u"-5");
  // Written as a subtraction because 2147483648 does not fit a 32-bit int before the minus is
  // applied. The next value, 4294967295, needs a parameter wider than 32 signed bits.
  EXPECT_EQ(host::DecimalText(-2147483647 - 1), u"-2147483648");
  EXPECT_EQ(host::DecimalText(4294967295), u"4294967295");
}

TEST(TextTest, Utf8RoundTripAndMalformedInput) {
  const host::Text text = u"Grüße \U0001F600 \u20AC";
  EXPECT_EQ(host::TextFromUtf8(host::Utf8FromText(text)), text);
  EXPECT_EQ(host::Utf8FromText(u"\u00E4"), "\xC3\xA4");
  EXPECT_EQ(host::TextFromUtf8("a\xC3"), u"a\uFFFD");                       // cut short
  EXPECT_EQ(host::TextFromUtf8("\xC0\xAF"), u"\uFFFD");                     // overlong
  EXPECT_EQ(host::Utf8FromText(host::Text(1, u'\xD800')), "\xEF\xBF\xBD");  // lone surrogate
}

TEST(TextTest, NamesCompareWithoutAsciiCase) {
  EXPECT_TRUE(host::SameNameIgnoringCase(u"hwnd", u"hWnd"));
  EXPECT_TRUE(host::SameNameIgnoringCase(u"CAPTION", u"Caption"));
  EXPECT_FALSE(host::SameNameIgnoringCase(u"Caption", u"Captio"));
  EXPECT_FALSE(host::SameNameIgnoringCase(u"Text", u"Test"));
}

}  // namespace
