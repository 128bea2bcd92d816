#include <gtest/gtest.h>

#include <optional>
#include <string>
#include <vector>

#include "host/CommandLine.h"
#include "host/RuntimeError.h"
#include "tests/support/QuotingCases.h"

namespace {

using host::CommandLineFromArguments;
using host::Text;

// A code page as 1252 is under Windows' best fit, for the characters the tables use:
// Latin-1 as it is, a few best fits into ASCII, '?' for the rest; and one as 932 is for
// U+00A5 (a backslash) and the ideographic space (two bytes of its own).
std::string Like1252(const Text& character) {
  switch (character[0]) {
    case u'\u3000':
    case u'\u2002':
      return " ";
    case u'\uFF02':
      return "\"";
    case u'\uFF3C':
      return "\\";
    default:
      return character.size() == 1 && character[0] < 0x100
                 ? std::string(1, static_cast<char>(character[0]))
                 : "?";
  }
}
std::string Like932(const Text& character) {
  if (character[0] == u'\u00A5') return "\\";
  if (character[0] == u'\u3000') return "\x81\x40";
  return "?";
}

TEST(CommandLineTest, QuotesEachArgumentOnlyWhereItMust) {
  for (const test_support::QuotingCase& c : test_support::QuotingCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CommandLineFromArguments(u"C:\\Tools\\tool.exe", c.arguments, Like1252),
              u"\"C:\\Tools\\tool.exe\"" + c.tail);
  }
}

// ASCII needs no code page, so no host: none is installed here.
TEST(CommandLineTest, LineOfAsciiAloneNeedsNoHost) {
  EXPECT_EQ(CommandLineFromArguments(u"C:\\p.exe", {u"a b", u"c\"d", u""}),
            u"\"C:\\p.exe\" \"a b\" \"c\\\"d\" \"\"");
}

// What a reader of the ANSI command line gets decides: a character that becomes a space
// puts the argument in quotes, one that becomes a quote or a backslash is refused.
TEST(CommandLineTest, CharactersThatTheCodePageMakesSeparatorsOrEscapes) {
  const struct {
    const char* what;
    host::AnsiConversion codePage;
    std::vector<Text> arguments;
    std::optional<Text> tail;     // none: refused
    const char* refusedFor = "";  // what the error names
  } cases[] = {
      {"ideographic space", Like1252, {u"a\u3000b", u"c"}, u" \"a\u3000b\" c"},
      {"en space alone", Like1252, {u"\u2002"}, u" \"\u2002\""},
      {"fullwidth quote", Like1252, {u"ok", u"x\uFF02 y"}, std::nullopt, "argument 2 holds U+FF02"},
      {"fullwidth backslash",
       Like1252,
       {u"C:\\dir\uFF3C"},
       std::nullopt,
       "argument 1 holds U+FF3C"},
      {"Latin-1 stays as it is", Like1252, {u"caf\u00E9\u00A0"}, u" caf\u00E9\u00A0"},
      {"yen sign under 932", Like932, {u"\u00A5"}, std::nullopt, "argument 1 holds U+00A5"},
      {"yen sign under 1252", Like1252, {u"\u00A5"}, u" \u00A5"},
      {"a double-byte space is not one", Like932, {u"a\u3000b"}, u" a\u3000b"},
      {"beyond the basic plane", Like1252, {u"\U0001F600"}, u" \U0001F600"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    try {
      const Text line = CommandLineFromArguments(u"C:\\t.exe", c.arguments, c.codePage);
      ASSERT_TRUE(c.tail.has_value()) << "not refused";
      EXPECT_EQ(line, u"\"C:\\t.exe\"" + *c.tail);
    } catch (const host::RuntimeError& error) {
      ASSERT_FALSE(c.tail.has_value()) << error.what();
      EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
      EXPECT_NE(std::string(error.what()).find(c.refusedFor), std::string::npos) << error.what();
    }
  }
}

TEST(CommandLineTest, ProgramPathWithWhatBecomesAQuoteIsRefused) {
  EXPECT_EQ(CommandLineFromArguments(u"C:\\a\u3000b\\t.exe", {}, Like1252),
            u"\"C:\\a\u3000b\\t.exe\"");
  EXPECT_EQ(CommandLineFromArguments(u"C:\\a\uFF3C\\t.exe", {}, Like1252),
            u"\"C:\\a\uFF3C\\t.exe\"");
  try {
    CommandLineFromArguments(u"C:\\a\uFF02 b\\t.exe", {}, Like1252);
    ADD_FAILURE() << "no error";
  } catch (const host::RuntimeError& error) {
    EXPECT_NE(std::string(error.what()).find("the program's path holds U+FF02"), std::string::npos)
        << error.what();
  }
}

TEST(CommandLineTest, ProgramPathIsQuotedWholeWithoutEscapes) {
  // The program's name ends at its closing quote, backslashes or not.
  EXPECT_EQ(CommandLineFromArguments(u"C:\\My Tools\\tool.exe", {u"x"}),
            u"\"C:\\My Tools\\tool.exe\" x");
  EXPECT_EQ(CommandLineFromArguments(u"C:\\odd\\", {}), u"\"C:\\odd\\\"");
}

TEST(CommandLineTest, WhatNoCommandLineCanCarryIsRefused) {
  // The explicit length 3 keeps the text as a, zero, b. Built from the pointer alone, it would
  // stop at the zero and pass as a plain one-letter text.
  const Text withZero(u"a\0b", 3);
  const struct {
    const char* what;
    Text program;
    std::vector<Text> arguments;
  } refused[] = {
      {"empty program", u"", {}},
      {"quote in the program", u"C:\\a\"b.exe", {}},
      {"zero in the program", withZero, {}},
      {"zero in an argument", u"tool.exe", {u"ok", withZero}},
  };
  for (const auto& c : refused) {
    SCOPED_TRACE(c.what);
    try {
      CommandLineFromArguments(c.program, c.arguments);
      ADD_FAILURE() << "no error";
    } catch (const host::RuntimeError& error) {
      EXPECT_EQ(error.Number(), host::run_error::kInvalidProcedureCall);
    }
  }
}

}  // namespace
