/*
 * Implements the dynamic value and its array. The From functions set a kind and the one member
 * that belongs to it, and the conversions switch on that kind, raising error 13 where it has no
 * such form. Arrays keep their elements in one flat vector: WithBounds and OfElements fix the
 * bounds and the element count together, and At goes through Offset, which checks the indexes
 * against those bounds before the vector is touched.
 */
#include "host/Variant.h"

#include <cmath>
#include <cstdio>
#include <limits>

namespace host {

namespace {

// Being noreturn, it can end a function that returns a value, as in ToText, without a dummy return
// after it.
[[noreturn]] void Raise(std::int32_t number) { throw StandardRuntimeError(number); }

Text AsciiToText(const char* ascii) {
  Text out;
  for (; *ascii != '\0'; ++ascii) out.push_back(static_cast<char16_t>(*ascii));
  return out;
}

// The run time prints doubles with up to 15 significant digits and switches to
// exponent form ("1E+20", "1.5E-05") on its own; %G follows the same rule.
Text DoubleText(double value) {
  char digits[32];
  std::snprintf(digits, sizeof digits, "%.15G", value);
  return AsciiToText(digits);
}

}  // namespace

// ---- Variant

Variant Variant::FromBoolean(Boolean value) {
  Variant v;
  v.kind_ = Kind::Boolean;
  // Boolean, Integer and Long share long_, so ToLong reads all three alike and only kind_ tells
  // them apart.
  v.long_ = value;
  return v;
}

Variant Variant::FromInteger(std::int16_t value) {
  Variant v;
  v.kind_ = Kind::Integer;
  v.long_ = value;
  return v;
}

Variant Variant::FromLong(std::int32_t value) {
  Variant v;
  v.kind_ = Kind::Long;
  v.long_ = value;
  return v;
}

Variant Variant::FromDouble(double value) {
  Variant v;
  v.kind_ = Kind::Double;
  v.double_ = value;
  return v;
}

Variant Variant::FromString(Text value) {
  Variant v;
  v.kind_ = Kind::String;
  v.string_ = std::move(value);
  return v;
}

Variant Variant::FromObject(ObjectRef value) {
  Variant v;
  v.kind_ = Kind::Object;
  v.object_ = std::move(value);
  return v;
}

Variant Variant::FromArray(VariantArray value) {
  Variant v;
  v.kind_ = Kind::Array;
  // The array sits behind a pointer because VariantArray is still incomplete where Variant is
  // declared, and itself holds Variants.
  v.array_ = std::make_unique<VariantArray>(std::move(value));
  return v;
}

// An array is cloned, and its elements in turn through this constructor; an object is only shared,
// so both copies refer to the same control.
Variant::Variant(const Variant& other)
    : kind_(other.kind_),
      long_(other.long_),
      double_(other.double_),
      string_(other.string_),
      object_(other.object_),
      array_(other.array_ ? std::make_unique<VariantArray>(*other.array_) : nullptr) {}

Variant& Variant::operator=(const Variant& other) {
  if (this != &other) {
    // The copy is finished before the old contents go. An exception while copying leaves this
    // value unchanged, and assigning an element of the array held here still works, although that
    // array is then released.
    Variant copy(other);
    *this = std::move(copy);
  }
  return *this;
}

// Defaulted here because destroying array_ needs the complete VariantArray.
Variant::~Variant() = default;

Text Variant::ToText() const {
  switch (kind_) {
    case Kind::Empty:
      return Text();
    case Kind::Boolean:
      return long_ != 0 ? u"True" : u"False";
    case Kind::Integer:
    case Kind::Long:
      return DecimalText(long_);
    case Kind::Double:
      return DoubleText(double_);
    case Kind::String:
      return string_;
    case Kind::Object:
    case Kind::Array:
      break;
  }
  Raise(run_error::kTypeMismatch);
}

std::int32_t Variant::ToLong() const {
  switch (kind_) {
    case Kind::Boolean:
    case Kind::Integer:
    case Kind::Long:
      return long_;
    case Kind::Double: {
      // Halves round to even, as the run time's CLng does.
      const double rounded = std::nearbyint(double_);
      // Written as a negated range test so that NaN, for which both comparisons are false, also
      // overflows. The test follows the rounding: 2147483647.4 passes, while 2147483647.5 rounds
      // to 2147483648 and raises error 6.
      if (!(rounded >= std::numeric_limits<std::int32_t>::min() &&
            rounded <= std::numeric_limits<std::int32_t>::max())) {
        Raise(run_error::kOverflow);
      }
      return static_cast<std::int32_t>(rounded);
    }
    // Strings and Empty land here too: "12" is not parsed and Empty does not count as 0.
    default:
      Raise(run_error::kTypeMismatch);
  }
}

ObjectRef Variant::ToObject() const {
  if (kind_ != Kind::Object) Raise(run_error::kTypeMismatch);
  return object_;
}

// A moved-from Variant keeps its kind but not its storage; it then reads as an array
// without storage instead of dereferencing nothing.
const VariantArray& Variant::Array() const {
  if (kind_ != Kind::Array) Raise(run_error::kTypeMismatch);
  if (!array_) {
    static const VariantArray kNoStorage;
    return kNoStorage;
  }
  return *array_;
}

VariantArray& Variant::Array() {
  if (kind_ != Kind::Array) Raise(run_error::kTypeMismatch);
  // The caller may write through the result, so it gets storage of its own rather than the shared
  // constant of the const overload.
  if (!array_) array_ = std::make_unique<VariantArray>();
  return *array_;
}

Text Variant::TypeName() const {
  switch (kind_) {
    case Kind::Empty:
      return u"Empty";
    case Kind::Boolean:
      return u"Boolean";
    case Kind::Integer:
      return u"Integer";
    case Kind::Long:
      return u"Long";
    case Kind::Double:
      return u"Double";
    case Kind::String:
      return u"String";
    case Kind::Object:
      return object_ ? object_->TypeName() : u"Nothing";
    case Kind::Array:
      // This calls the const Array(), so a moved-from array is named "Variant()".
      return Array().ElementType() + u"()";
  }
  return u"Empty";
}

// ---- VariantArray

VariantArray VariantArray::Unallocated(Text elementType) {
  VariantArray array;
  array.elementType_ = std::move(elementType);
  return array;
}

VariantArray VariantArray::WithBounds(std::vector<Bounds> dimensions, Text elementType) {
  // Upper = lower - 1 is the one empty dimension the run time makes (Split of "");
  // anything lower is not a range at all.
  if (dimensions.empty()) Raise(run_error::kSubscriptOutOfRange);
  std::int64_t count = 1;
  for (const Bounds& bounds : dimensions) {
    // Computed in 64 bits, as the full 32-bit range has 4294967296 indexes.
    const std::int64_t length = std::int64_t{bounds.upper} - bounds.lower + 1;
    if (length < 0) Raise(run_error::kSubscriptOutOfRange);
    count *= length;
    // Checked after each dimension, not once at the end: with count below 2^31 and a length of at
    // most 2^32, the next product still fits in 64 bits.
    if (count > std::numeric_limits<std::int32_t>::max()) Raise(run_error::kOverflow);
  }
  VariantArray array;
  array.allocated_ = true;
  array.dimensions_ = std::move(dimensions);
  array.elements_.resize(static_cast<std::size_t>(count));
  array.elementType_ = std::move(elementType);
  return array;
}

VariantArray VariantArray::OfElements(std::int32_t lowerBound, std::vector<Variant> elements,
                                      Text elementType) {
  // Three elements from 1 give bounds 1 to 3; no elements from 0 give 0 to -1, the empty
  // dimension.
  const std::int64_t upper =
      std::int64_t{lowerBound} + static_cast<std::int64_t>(elements.size()) - 1;
  if (upper > std::numeric_limits<std::int32_t>::max()) Raise(run_error::kOverflow);
  VariantArray array;
  array.allocated_ = true;
  array.dimensions_ = {Bounds{lowerBound, static_cast<std::int32_t>(upper)}};
  array.elements_ = std::move(elements);
  array.elementType_ = std::move(elementType);
  return array;
}

const VariantArray::Bounds& VariantArray::DimensionBounds(std::int32_t dimension) const {
  if (!allocated_ || dimension < 1 || dimension > DimensionCount()) {
    Raise(run_error::kSubscriptOutOfRange);
  }
  return dimensions_[static_cast<std::size_t>(dimension - 1)];
}

std::int32_t VariantArray::LowerBound(std::int32_t dimension) const {
  return DimensionBounds(dimension).lower;
}

std::int32_t VariantArray::UpperBound(std::int32_t dimension) const {
  return DimensionBounds(dimension).upper;
}

// Sums each index's distance from its lower bound times the size of the dimensions before it. With
// bounds 1 to 2 and 0 to 2, indexes (2, 1) give 1 * 1 + 1 * 2 = 3. An empty dimension rejects
// every index, so no offset into an empty vector comes out.
std::size_t VariantArray::Offset(const std::vector<std::int32_t>& indexes) const {
  if (!allocated_ || indexes.size() != dimensions_.size()) Raise(run_error::kSubscriptOutOfRange);
  std::size_t offset = 0;
  std::size_t stride = 1;
  for (std::size_t d = 0; d < dimensions_.size(); ++d) {
    const Bounds& bounds = dimensions_[d];
    if (indexes[d] < bounds.lower || indexes[d] > bounds.upper) {
      Raise(run_error::kSubscriptOutOfRange);
    }
    offset += static_cast<std::size_t>(std::int64_t{indexes[d]} - bounds.lower) * stride;
    stride *= static_cast<std::size_t>(std::int64_t{bounds.upper} - bounds.lower + 1);
  }
  return offset;
}

const Variant& VariantArray::At(const std::vector<std::int32_t>& indexes) const {
  return elements_[Offset(indexes)];
}

Variant& VariantArray::At(const std::vector<std::int32_t>& indexes) {
  return elements_[Offset(indexes)];
}

}  // namespace host
