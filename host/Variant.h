// The run time's dynamically typed value, with value semantics: copying a Variant
// copies an array held in it in full (bounds and every element).
#pragma once

#include <cstdint>
#include <memory>
#include <utility>
#include <vector>

#include "host/Boolean.h"
#include "host/Object.h"
#include "host/RuntimeError.h"
#include "host/Text.h"

namespace host {

class VariantArray;

class Variant {
 public:
  // Kind::Boolean is the run time's own name for the kind. It lives only inside Kind,
  // yet GCC's -Wshadow takes it for a shadow of the type host::Boolean.
#if defined(__GNUC__)
#pragma GCC diagnostic push
#pragma GCC diagnostic ignored "-Wshadow"
#endif
  enum class Kind { Empty, Boolean, Integer, Long, Double, String, Object, Array };
#if defined(__GNUC__)
#pragma GCC diagnostic pop
#endif

  Variant() = default;  // Empty
  static Variant FromBoolean(Boolean value);
  static Variant FromInteger(std::int16_t value);
  static Variant FromLong(std::int32_t value);
  static Variant FromDouble(double value);
  static Variant FromString(Text value);
  static Variant FromObject(ObjectRef value);  // a null reference is "Nothing"
  static Variant FromArray(VariantArray value);

  Variant(const Variant& other);
  Variant& operator=(const Variant& other);
  Variant(Variant&&) noexcept = default;
  Variant& operator=(Variant&&) noexcept = default;
  ~Variant();

  Kind GetKind() const { return kind_; }
  bool IsEmpty() const { return kind_ == Kind::Empty; }
  bool IsString() const { return kind_ == Kind::String; }
  bool IsArray() const { return kind_ == Kind::Array; }
  bool IsObject() const { return kind_ == Kind::Object; }

  // The run time's standard conversion to text: a string as it is, numbers in
  // their shortest decimal form, "True"/"False", "" for Empty. An object or an
  // array has no text form: RuntimeError 13.
  Text ToText() const;
  // Numbers and Booleans as a 32-bit integer; anything else: RuntimeError 13.
  std::int32_t ToLong() const;
  // The referenced object (null for Nothing); not an object: RuntimeError 13.
  ObjectRef ToObject() const;

  // Access to the array held; not an array: RuntimeError 13.
  const VariantArray& Array() const;
  VariantArray& Array();

  // The run time's type name: "Empty", "Boolean", "Integer", "Long", "Double",
  // "String", an object's own kind or "Nothing", and "<element type>()" for arrays.
  Text TypeName() const;

 private:
  Kind kind_ = Kind::Empty;
  std::int32_t long_ = 0;  // Boolean, Integer and Long
  double double_ = 0;
  Text string_;
  ObjectRef object_;
  std::unique_ptr<VariantArray> array_;
};

// An array of Variants with one or more dimensions, each with its own bounds.
// An array may have no storage at all ("unallocated"): asking it for a bound or an
// element raises RuntimeError 9, as does an index outside the bounds or a wrong
// number of indexes. Bounds 0 to -1 give storage without elements.
class VariantArray {
 public:
  struct Bounds {
    std::int32_t lower;
    std::int32_t upper;
  };

  // elementType names the declared element type for TypeName ("String", "Variant", ...).
  static VariantArray Unallocated(Text elementType = u"Variant");
  static VariantArray WithBounds(std::vector<Bounds> dimensions, Text elementType = u"Variant");
  // One dimension from lowerBound, holding elements in order.
  static VariantArray OfElements(std::int32_t lowerBound, std::vector<Variant> elements,
                                 Text elementType = u"Variant");

  bool IsAllocated() const { return allocated_; }
  std::int32_t DimensionCount() const { return static_cast<std::int32_t>(dimensions_.size()); }
  // dimension counts from 1, as the run time's LBound/UBound do.
  std::int32_t LowerBound(std::int32_t dimension = 1) const;
  std::int32_t UpperBound(std::int32_t dimension = 1) const;

  // Element addressed by one index per dimension.
  const Variant& At(const std::vector<std::int32_t>& indexes) const;
  Variant& At(const std::vector<std::int32_t>& indexes);
  const Variant& At(std::int32_t index) const { return At(std::vector<std::int32_t>{index}); }
  Variant& At(std::int32_t index) { return At(std::vector<std::int32_t>{index}); }

  const Text& ElementType() const { return elementType_; }

 private:
  std::size_t Offset(const std::vector<std::int32_t>& indexes) const;
  const Bounds& DimensionBounds(std::int32_t dimension) const;

  bool allocated_ = false;
  std::vector<Bounds> dimensions_;
  std::vector<Variant> elements_;  // first index varies fastest
  Text elementType_ = u"Variant";
};

}  // namespace host
