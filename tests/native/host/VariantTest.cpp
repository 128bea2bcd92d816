/*
 * Pins the rules of Variant and of the arrays it can hold. The array tests cover bounds, which may
 * start at any number, and show that every bad index, index count or dimension raises the same
 * subscript error. The Variant tests cover deep copying, conversion to text, Long and object, and
 * type names; a conversion that the held type does not allow raises a type mismatch, while a
 * number out of range raises an overflow. Errors are compared by number through
 * RuntimeErrorNumberOf.
 */
#include <gtest/gtest.h>

#include <functional>
#include <limits>

#include "host/Variant.h"
#include "host/fake/FakeControls.h"
#include "tests/support/RuntimeErrorNumber.h"

namespace {

using host::Text;
using host::Variant;
using host::VariantArray;

constexpr std::int32_t kSubscript = host::run_error::kSubscriptOutOfRange;
constexpr std::int32_t kMismatch = host::run_error::kTypeMismatch;

TEST(VariantArrayTest, UnallocatedArrayHasNoBoundsAndNoElements) {
  // Without storage even the bounds cannot be asked for, so callers must test IsAllocated first.
  const VariantArray array = VariantArray::Unallocated(u"String");
  EXPECT_FALSE(array.IsAllocated());
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.LowerBound(); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.UpperBound(); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(0); }), kSubscript);
}

TEST(VariantArrayTest, BoundsZeroToMinusOneHaveStorageButNoElement) {
  // An upper bound one below the lower gives an allocated array of length zero: its bounds can be
  // read, but neither bound is a valid index.
  const VariantArray array = VariantArray::WithBounds({{0, -1}});
  EXPECT_TRUE(array.IsAllocated());
  EXPECT_EQ(array.LowerBound(), 0);
  EXPECT_EQ(array.UpperBound(), -1);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(0); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(-1); }), kSubscript);
  // Nothing lower than "one below" is a range.
  EXPECT_EQ(RuntimeErrorNumberOf([] { VariantArray::WithBounds({{0, -2}}); }), kSubscript);
}

TEST(VariantArrayTest, OutOfRangeAndWrongIndexCountRaiseSubscriptOutOfRange) {
  // Three elements from lower bound 1 give the upper bound 1 + 3 - 1 = 3, so 0 and 4 are the
  // nearest indexes outside.
  VariantArray array = VariantArray::OfElements(
      1, {Variant::FromString(u"a"), Variant::FromString(u"b"), Variant::FromString(u"c")});
  EXPECT_EQ(array.LowerBound(), 1);
  EXPECT_EQ(array.UpperBound(), 3);
  EXPECT_EQ(array.At(1).ToText(), u"a");
  EXPECT_EQ(array.At(3).ToText(), u"c");
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(0); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(4); }), kSubscript);
  // The number of indexes must equal the number of dimensions: two are too many here, and an empty
  // list is too few.
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At({1, 1}); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(std::vector<std::int32_t>{}); }), kSubscript);
  // Dimensions are counted from 1, so a one-dimensional array has neither a dimension 2 nor a
  // dimension 0.
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.UpperBound(2); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.LowerBound(0); }), kSubscript);
}

TEST(VariantArrayTest, TwoDimensionsKeepEveryCellApart) {
  VariantArray array = VariantArray::WithBounds({{1, 2}, {-1, 1}});
  EXPECT_EQ(array.DimensionCount(), 2);
  EXPECT_EQ(array.LowerBound(2), -1);
  EXPECT_EQ(array.UpperBound(2), 1);
  for (std::int32_t i = 1; i <= 2; ++i) {
    // The six cells get the distinct values 9, 10, 11, 19, 20 and 21. They are read back only
    // after all are written, so two cells sharing storage would show as a wrong value.
    for (std::int32_t j = -1; j <= 1; ++j) array.At({i, j}) = Variant::FromLong(i * 10 + j);
  }
  for (std::int32_t i = 1; i <= 2; ++i) {
    for (std::int32_t j = -1; j <= 1; ++j) EXPECT_EQ(array.At({i, j}).ToLong(), i * 10 + j);
  }
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At(1); }), kSubscript);
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At({3, 0}); }), kSubscript);
  // Each index is checked against its own dimension: 2 is valid in the first, but the second ends
  // at 1.
  EXPECT_EQ(RuntimeErrorNumberOf([&] { array.At({1, 2}); }), kSubscript);
}

TEST(VariantTest, CopyIsIndependentDownToNestedArrays) {
  VariantArray inner = VariantArray::OfElements(0, {Variant::FromString(u"inner")});
  // With lower bound 5 the text is element 5 and the nested array is element 6.
  Variant original = Variant::FromArray(VariantArray::OfElements(
      5, {Variant::FromString(u"x"), Variant::FromArray(std::move(inner))}));

  Variant copied(original);
  Variant assigned;
  assigned = original;
  // Both copies are changed, the copy-constructed one at both levels and the assigned one in the
  // nested array. If either shared storage with the original, the checks below would read the
  // changed values.
  copied.Array().At(5) = Variant::FromString(u"changed");
  copied.Array().At(6).Array().At(0) = Variant::FromString(u"changed too");
  assigned.Array().At(6).Array().At(0) = Variant::FromLong(1);

  EXPECT_EQ(original.Array().At(5).ToText(), u"x");
  EXPECT_EQ(original.Array().At(6).Array().At(0).ToText(), u"inner");
  EXPECT_EQ(copied.Array().LowerBound(), 5);
  EXPECT_EQ(copied.Array().UpperBound(), 6);
  EXPECT_EQ(assigned.Array().At(5).ToText(), u"x");

  const host::Variant& self = assigned;  // through a reference, as aliasing code would
  assigned = self;                       // self-assignment keeps the array
  EXPECT_EQ(assigned.Array().At(5).ToText(), u"x");
}

TEST(VariantTest, TextConversion) {
  struct Case {
    Variant value;
    Text text;
  };
  // Doubles use the short form: 0.1 shows no binary rounding digits, a whole number has no decimal
  // point, and 1e20 switches to an exponent.
  const Case cases[] = {
      {Variant(), u""},
      {Variant::FromString(u" as is "), u" as is "},
      {Variant::FromBoolean(host::kTrue), u"True"},
      {Variant::FromBoolean(host::kFalse), u"False"},
      {Variant::FromInteger(-32768), u"-32768"},
      {Variant::FromLong(1400), u"1400"},
      {Variant::FromDouble(2.5), u"2.5"},
      {Variant::FromDouble(0.1), u"0.1"},
      {Variant::FromDouble(3), u"3"},
      {Variant::FromDouble(1e20), u"1E+20"},
  };
  for (const Case& c : cases) {
    EXPECT_EQ(c.value.ToText(), c.text) << host::Utf8FromText(c.text);
  }
  const auto label = host::fake::MakeLabel(host::fake::MakeForm(0x10));
  EXPECT_EQ(RuntimeErrorNumberOf([&] { Variant::FromObject(label).ToText(); }), kMismatch);
  // A null object reference is still an object, so it raises a mismatch and does not become empty
  // text as an empty Variant does.
  EXPECT_EQ(RuntimeErrorNumberOf([] { Variant::FromObject(nullptr).ToText(); }), kMismatch);
  EXPECT_EQ(RuntimeErrorNumberOf([] { Variant::FromArray(VariantArray::Unallocated()).ToText(); }),
            kMismatch);
}

TEST(VariantTest, ConversionsToLongAndObjectAndArrayAccess) {
  EXPECT_EQ(Variant::FromBoolean(host::kTrue).ToLong(), -1);
  EXPECT_EQ(Variant::FromDouble(2.5).ToLong(), 2);  // halves go to even
  EXPECT_EQ(Variant::FromDouble(3.5).ToLong(), 4);
  // 2147483648 is one more than the largest 32-bit value.
  EXPECT_EQ(RuntimeErrorNumberOf([] { Variant::FromDouble(2147483648.0).ToLong(); }),
            host::run_error::kOverflow);
  // NaN compares false with every limit, so a test for "too small or too large" alone would let it
  // through; it has to raise an overflow as well.
  EXPECT_EQ(RuntimeErrorNumberOf(
                [] { Variant::FromDouble(std::numeric_limits<double>::quiet_NaN()).ToLong(); }),
            host::run_error::kOverflow);
  // Text is not parsed, even when it holds only digits.
  EXPECT_EQ(RuntimeErrorNumberOf([] { Variant::FromString(u"12").ToLong(); }), kMismatch);
  EXPECT_EQ(RuntimeErrorNumberOf([] { Variant::FromString(u"x").ToObject(); }), kMismatch);
  EXPECT_EQ(RuntimeErrorNumberOf([] { Variant::FromString(u"x").Array(); }), kMismatch);
  EXPECT_EQ(Variant::FromObject(nullptr).ToObject(), nullptr);
}

TEST(VariantTest, TypeNames) {
  const auto form = host::fake::MakeForm(0x10);
  struct Case {
    Variant value;
    Text name;
  };
  // An object answers with its own type name and a null one with Nothing. An array gives its
  // element type followed by parentheses, and that type is Variant when none was named.
  const Case cases[] = {
      {Variant(), u"Empty"},
      {Variant::FromBoolean(host::kFalse), u"Boolean"},
      {Variant::FromInteger(1), u"Integer"},
      {Variant::FromLong(1), u"Long"},
      {Variant::FromDouble(1), u"Double"},
      {Variant::FromString(u""), u"String"},
      {Variant::FromObject(host::fake::MakeTextBox(form, 0x20)), u"TextBox"},
      {Variant::FromObject(nullptr), u"Nothing"},
      {Variant::FromArray(VariantArray::Unallocated(u"String")), u"String()"},
      {Variant::FromArray(VariantArray::WithBounds({{0, 1}})), u"Variant()"},
  };
  for (const Case& c : cases) EXPECT_EQ(c.value.TypeName(), c.name) << host::Utf8FromText(c.name);
}

}  // namespace
