// What an uncaught run-time error tells: its number and description in what(), as
// UTF-8, in a buffer that each error object owns.
#include <gtest/gtest.h>

#include <cstring>
#include <exception>
#include <memory>
#include <string>

#include "host/RuntimeError.h"

namespace {

struct WhatRow {
  std::int32_t number;
  host::Text description;
  std::string what;
};

TEST(RuntimeErrorTest, WhatCarriesTheNumberAndTheDescriptionInUtf8) {
  const WhatRow rows[] = {
      {5, u"Invalid procedure call or argument",
       "Run-time error 5: Invalid procedure call or argument"},
      {-2147024891, u"Access is denied.", "Run-time error -2147024891: Access is denied."},
      {1000, u"", "Run-time error 1000"},
      {0, u"", "Run-time error 0"},
      {53, u"Datei nicht gefunden: \u00C4rger.exe \u30D5\u30A1\u30A4\u30EB \U0001F600",
       "Run-time error 53: Datei nicht gefunden: \xC3\x84rger.exe "
       "\xE3\x83\x95\xE3\x82\xA1\xE3\x82\xA4\xE3\x83\xAB \xF0\x9F\x98\x80"},
      // A lone surrogate cannot be written in UTF-8; it shows as U+FFFD.
      {13, host::Text(u"a") + u'\xDC00' + u"b",
       "Run-time error 13: a\xEF\xBF\xBD"
       "b"},
  };
  for (const WhatRow& row : rows) {
    SCOPED_TRACE(row.what);
    const host::RuntimeError error(row.number, row.description);
    EXPECT_EQ(std::string(error.what()), row.what);
    EXPECT_EQ(error.Number(), row.number);
    EXPECT_EQ(error.Description(), row.description);
  }
  EXPECT_STREQ(host::StandardRuntimeError(host::run_error::kNoSuchProperty).what(),
               "Run-time error 438: Object doesn't support this property or method");
  EXPECT_STREQ(host::RuntimeError().what(), "Run-time error 0");
}

// A handler that catches std::exception, or the terminate handler, sees the same text.
TEST(RuntimeErrorTest, WhatSurvivesTheThrowAndTheOriginal) {
  std::string seen;
  try {
    throw host::StandardRuntimeError(host::run_error::kSubscriptOutOfRange);
  } catch (const std::exception& error) {
    seen = error.what();
  }
  EXPECT_EQ(seen, "Run-time error 9: Subscript out of range");

  // A copy owns its text: the pointer stays valid after the original is gone.
  auto original = std::make_unique<host::RuntimeError>(70, u"Permission denied");
  const host::RuntimeError copy = *original;
  const char* copied = copy.what();
  EXPECT_NE(copied, original->what());
  original.reset();
  EXPECT_STREQ(copied, "Run-time error 70: Permission denied");
}

[[noreturn]] void Raise() {
  throw host::StandardRuntimeError(host::run_error::kInvalidProcedureCall);
}
// As an event handler without a trap would: nothing above it catches.
void LetOneEscape() noexcept { Raise(); }

// The one place where a program that forgot to trap shows what happened.
TEST(RuntimeErrorDeathTest, AnUncaughtOneEndsTheProgramWithItsNumberAndText) {
  EXPECT_DEATH(LetOneEscape(), "Run-time error 5: Invalid procedure call or argument");
}

TEST(RuntimeErrorTest, ClearAndAssignmentKeepWhatInStep) {
  host::RuntimeError record(91, u"Object variable or With block variable not set");
  record.Clear();
  EXPECT_EQ(record.Number(), 0);
  EXPECT_STREQ(record.what(), "Run-time error 0");
  record = host::StandardRuntimeError(host::run_error::kOverflow);
  EXPECT_STREQ(record.what(), "Run-time error 6: Overflow");
}

}  // namespace
