/*
 * Checks how a program path and an argument list become one command line. A shared table supplies
 * the argument tails, and further cases cover the path's own quoting and the inputs that must
 * raise a runtime error instead of giving a line.
 */
#include <gtest/gtest.h>

#include "host/CommandLine.h"
#include "host/RuntimeError.h"
#include "tests/support/QuotingCases.h"

namespace {

using host::CommandLineFromArguments;
using host::Text;

TEST(CommandLineTest, QuotesEachArgumentOnlyWhereItMust) {
  for (const test_support::QuotingCase& c : test_support::QuotingCases()) {
    SCOPED_TRACE(c.what);
    EXPECT_EQ(CommandLineFromArguments(u"C:\\Tools\\tool.exe", c.arguments),
              u"\"C:\\Tools\\tool.exe\"" + c.tail);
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
