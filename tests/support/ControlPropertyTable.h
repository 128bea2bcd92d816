// Which properties each kind of form and control answers by name, and whether it takes
// a write. The fake controls and the real forms layer are both checked against this one
// table, so the native tests of the handlers see the same object model as the program.
//
// A name the kind does not have raises 438 on read and write; a read-only property raises
// 383 on write. Plain data: each test program runs it with its own test framework.
#pragma once

#include <array>
#include <cstdint>

namespace control_properties {

struct PropertyAccess {
  const char16_t* kind;  // the kind's TypeName
  const char16_t* property;
  bool readable;
  bool writable;
};

constexpr std::int32_t kNoSuchPropertyError = 438;
constexpr std::int32_t kReadOnlyPropertyError = 383;

// The run-time error number that reading or writing the property gives (0: none).
constexpr std::int32_t ExpectedReadError(const PropertyAccess& row) {
  return row.readable ? 0 : kNoSuchPropertyError;
}
constexpr std::int32_t ExpectedWriteError(const PropertyAccess& row) {
  return row.writable ? 0 : row.readable ? kReadOnlyPropertyError : kNoSuchPropertyError;
}

inline constexpr std::array<PropertyAccess, 42> kPropertyAccess{{
    {.kind = u"Form", .property = u"Caption", .readable = true, .writable = true},
    {.kind = u"Form", .property = u"Text", .readable = false, .writable = false},
    {.kind = u"Form", .property = u"Value", .readable = false, .writable = false},
    {.kind = u"Form", .property = u"hWnd", .readable = true, .writable = false},
    {.kind = u"Form", .property = u"Parent", .readable = false, .writable = false},
    {.kind = u"Form", .property = u"Enabled", .readable = false, .writable = false},
    {.kind = u"Form", .property = u"NoSuchProperty", .readable = false, .writable = false},

    {.kind = u"Label", .property = u"Caption", .readable = true, .writable = true},
    {.kind = u"Label", .property = u"Text", .readable = false, .writable = false},
    {.kind = u"Label", .property = u"Value", .readable = false, .writable = false},
    {.kind = u"Label", .property = u"hWnd", .readable = false, .writable = false},
    {.kind = u"Label", .property = u"Parent", .readable = true, .writable = false},
    {.kind = u"Label", .property = u"Enabled", .readable = true, .writable = true},
    {.kind = u"Label", .property = u"NoSuchProperty", .readable = false, .writable = false},

    {.kind = u"TextBox", .property = u"Caption", .readable = false, .writable = false},
    {.kind = u"TextBox", .property = u"Text", .readable = true, .writable = true},
    {.kind = u"TextBox", .property = u"Value", .readable = false, .writable = false},
    {.kind = u"TextBox", .property = u"hWnd", .readable = true, .writable = false},
    {.kind = u"TextBox", .property = u"Parent", .readable = true, .writable = false},
    {.kind = u"TextBox", .property = u"Enabled", .readable = true, .writable = true},
    {.kind = u"TextBox", .property = u"NoSuchProperty", .readable = false, .writable = false},

    {.kind = u"Frame", .property = u"Caption", .readable = true, .writable = true},
    {.kind = u"Frame", .property = u"Text", .readable = false, .writable = false},
    {.kind = u"Frame", .property = u"Value", .readable = false, .writable = false},
    {.kind = u"Frame", .property = u"hWnd", .readable = false, .writable = false},
    {.kind = u"Frame", .property = u"Parent", .readable = true, .writable = false},
    {.kind = u"Frame", .property = u"Enabled", .readable = true, .writable = true},
    {.kind = u"Frame", .property = u"NoSuchProperty", .readable = false, .writable = false},

    {.kind = u"OptionButton", .property = u"Caption", .readable = true, .writable = true},
    {.kind = u"OptionButton", .property = u"Text", .readable = false, .writable = false},
    {.kind = u"OptionButton", .property = u"Value", .readable = true, .writable = true},
    {.kind = u"OptionButton", .property = u"hWnd", .readable = false, .writable = false},
    {.kind = u"OptionButton", .property = u"Parent", .readable = true, .writable = false},
    {.kind = u"OptionButton", .property = u"Enabled", .readable = true, .writable = true},
    {.kind = u"OptionButton", .property = u"NoSuchProperty", .readable = false, .writable = false},

    {.kind = u"CommandButton", .property = u"Caption", .readable = true, .writable = true},
    {.kind = u"CommandButton", .property = u"Text", .readable = false, .writable = false},
    {.kind = u"CommandButton", .property = u"Value", .readable = false, .writable = false},
    {.kind = u"CommandButton", .property = u"hWnd", .readable = false, .writable = false},
    {.kind = u"CommandButton", .property = u"Parent", .readable = true, .writable = false},
    {.kind = u"CommandButton", .property = u"Enabled", .readable = true, .writable = true},
    {.kind = u"CommandButton", .property = u"NoSuchProperty", .readable = false, .writable = false},
}};

}  // namespace control_properties
