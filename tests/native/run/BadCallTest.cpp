// A bad call starts nothing and says which part was wrong, with the system's code and
// text; a start that the system refuses says the same of the program.
#include <gtest/gtest.h>

#include <string>

#include "host/CommandLine.h"
#include "run/WideText.h"
#include "run/fake/FakeSystem.h"

namespace {

using runheld::Outcome;
using runheld::Problem;
using runheld::RunOptions;
using runheld::RunResult;
using runheld::Stream;
using runheld::fake::FakeSystem;

const std::wstring kZero(1, L'\0');

RunOptions Tool() {
  RunOptions options;
  options.program = L"C:\\Tools\\tool.exe";
  return options;
}

struct BadCall {
  const char* what;
  RunOptions options;
  Problem problem;
  std::uint32_t systemError;
};

std::vector<BadCall> BadCalls() {
  std::vector<BadCall> calls;
  auto add = [&](const char* what, Problem problem, std::uint32_t code, auto change) {
    RunOptions options = Tool();
    change(options);
    calls.push_back({what, std::move(options), problem, code});
  };
  add("no program and no command line", Problem::kProgram, 87,
      [](RunOptions& o) { o.program.clear(); });
  add("a zero in the program", Problem::kProgram, 87,
      [](RunOptions& o) { o.program = L"tool" + kZero + L".exe"; });
  add("a quote in the program", Problem::kProgram, 123,
      [](RunOptions& o) { o.program = L"C:\\a\"b.exe"; });
  add("a program and a command line", Problem::kArguments, 87,
      [](RunOptions& o) { o.commandLine = L"other.exe"; });
  add("arguments without a program", Problem::kArguments, 87, [](RunOptions& o) {
    o.program.clear();
    o.commandLine = L"tool.exe";
    o.arguments = {L"x"};
  });
  add("a zero in an argument", Problem::kArguments, 87, [](RunOptions& o) {
    o.arguments = {L"ok", L"a" + kZero};
  });
  add("a zero in the command line", Problem::kCommandLine, 87, [](RunOptions& o) {
    o.program.clear();
    o.commandLine = L"tool.exe a" + kZero + L"b";
  });
  add("a command line one past the system's limit", Problem::kCommandLine, 206, [](RunOptions& o) {
    o.program.clear();
    o.commandLine = L"tool.exe " + std::wstring(32766 - 8, L'x');
  });
  add("arguments that quote past the limit", Problem::kCommandLine, 206, [](RunOptions& o) {
    // "C:\Tools\tool.exe" is 19 characters, then a space and the argument.
    o.arguments = {std::wstring(32766 - 19, L'x')};
  });
  add("a working directory that is not there", Problem::kWorkingDirectory, 3,
      [](RunOptions& o) { o.workingDirectory = L"C:\\none"; });
  add("a working directory that is a file", Problem::kWorkingDirectory, 267,
      [](RunOptions& o) { o.workingDirectory = L"C:\\file.txt"; });
  add("a zero in the working directory", Problem::kWorkingDirectory, 87,
      [](RunOptions& o) { o.workingDirectory = L"C:\\" + kZero; });
  add("an environment entry without a name", Problem::kEnvironment, 87, [](RunOptions& o) {
    o.environment.changes = {{L"A", L"1"}, {L"", L"x"}};
  });
  add("'=' inside a variable's name", Problem::kEnvironment, 87, [](RunOptions& o) {
    o.environment.changes = {{L"A=B", L"1"}};
  });
  add("a zero in a variable's value", Problem::kEnvironment, 87, [](RunOptions& o) {
    o.environment.changes = {{L"A", L"1" + kZero}};
  });
  add("a zero in a removed variable's name", Problem::kEnvironment, 87, [](RunOptions& o) {
    o.environment.changes = {{L"A" + kZero, std::nullopt}};
  });
  // What a program reading the ANSI line would get re-split (the fake's code page turns
  // U+FF02 into a quote and U+FF3C into a backslash, as 1252's best fit does).
  add("an argument the code page turns into a quote", Problem::kArguments, 87,
      [](RunOptions& o) { o.arguments = {L"x\uFF02 y"}; });
  add("an argument the code page turns into a backslash", Problem::kArguments, 87,
      [](RunOptions& o) { o.arguments = {L"a\uFF3C"}; });
  add("input appended to", Problem::kInput, 87,
      [](RunOptions& o) { o.input = Stream::AppendTo(L"C:\\in.txt"); });
  add("output to a file without a name", Problem::kOutput, 87,
      [](RunOptions& o) { o.output = Stream::ToFile({}); });
  add("error to no handle", Problem::kError, 6,
      [](RunOptions& o) { o.error = Stream::Handle(nullptr); });
  add("error to INVALID_HANDLE_VALUE", Problem::kError, 6, [](RunOptions& o) {
    o.error = Stream::Handle(reinterpret_cast<void*>(static_cast<std::intptr_t>(-1)));
  });
  return calls;
}

void ExpectNotStarted(const RunResult& result, Problem problem, std::uint32_t code) {
  EXPECT_EQ(result.outcome, Outcome::kNotStarted);
  EXPECT_EQ(result.problem, problem);
  EXPECT_EQ(result.systemError, code);
  EXPECT_EQ(result.systemErrorText, L"text " + std::to_wstring(code));
  EXPECT_NE(result.message.find(L"(error " + std::to_wstring(code) + L")"), std::wstring::npos)
      << std::string(result.message.begin(), result.message.end());
  EXPECT_EQ(result.processId, 0u);
  EXPECT_FALSE(result.exitCode);
}

TEST(BadCallTest, EachBadPartIsNamedAndNothingStarts) {
  for (const BadCall& call : BadCalls()) {
    SCOPED_TRACE(call.what);
    FakeSystem system;
    system.files = {L"C:\\file.txt"};
    system.ansi = {{L'\uFF02', '"'}, {L'\uFF3C', '\\'}};
    const RunResult result = runheld::detail::RunOn(system, call.options);
    ExpectNotStarted(result, call.problem, call.systemError);
    EXPECT_TRUE(system.starts.empty());
  }
}

TEST(BadCallTest, TheMessageNamesThePartTheSubjectAndTheSystemsText) {
  FakeSystem system;
  RunOptions options = Tool();
  options.workingDirectory = L"C:\\none";
  EXPECT_EQ(runheld::detail::RunOn(system, options).message,
            L"The working directory \"C:\\none\": text 3 (error 3)");
  options = Tool();
  options.environment.changes = {{L"", L"x"}};
  EXPECT_EQ(runheld::detail::RunOn(system, options).message,
            L"The environment: an entry without a name: text 87 (error 87)");
}

TEST(BadCallTest, WhatTheSystemRefusesNamesTheProgramOrTheStream) {
  const struct {
    const char* what;
    Problem problem;
    std::uint32_t code;
  } refusals[] = {
      {"program not found", Problem::kProgram, 2},
      {"a document, not a program", Problem::kProgram, 193},
      {"input file missing", Problem::kInput, 2},
      {"output file in a folder that is not there", Problem::kOutput, 3},
  };
  for (const auto& refusal : refusals) {
    SCOPED_TRACE(refusal.what);
    FakeSystem system;
    system.programs.push_back(
        {.refused = runheld::detail::StartFailure{refusal.problem, refusal.code}});
    const RunResult result = runheld::detail::RunOn(system, Tool());
    ExpectNotStarted(result, refusal.problem, refusal.code);
    EXPECT_EQ(system.livePrograms, 0);
    // The program's failure quotes the line that was tried.
    const bool quotesLine =
        result.message.find(L"\"\"C:\\Tools\\tool.exe\"\"") != std::wstring::npos;
    EXPECT_EQ(quotesLine, refusal.problem == Problem::kProgram);
  }
}

TEST(BadCallTest, TheLongestLineTheSystemTakesStarts) {
  FakeSystem system;
  system.programs.push_back({.endsAfter = 0});
  RunOptions options;
  options.commandLine = L"tool.exe " + std::wstring(32766 - 9, L'x');
  EXPECT_EQ(runheld::detail::RunOn(system, options).outcome, Outcome::kExited);
  ASSERT_EQ(system.starts.size(), 1u);
  EXPECT_EQ(system.starts[0].commandLine.size(), 32766u);
}

TEST(BadCallTest, ProgramAndArgumentsAreQuotedByTheHostsRulesAndALineGoesAsItIs) {
  const std::wstring beyondTheBmp = L"\U0001F600";
  FakeSystem system;
  system.ansi = {{L'\u3000', ' '}};  // an ideographic space, a space to an ANSI reader
  RunOptions options;
  options.program = L"C:\\My Tools\\tool.exe";
  options.arguments = {L"a b", L"", L"say \"hi\"", beyondTheBmp, L"x\u3000y"};
  runheld::detail::RunOn(system, options);
  options.program.clear();
  options.arguments.clear();
  options.commandLine = L"  tool.exe   \"as is\" ";
  runheld::detail::RunOn(system, options);
  ASSERT_EQ(system.starts.size(), 2u);
  EXPECT_EQ(system.starts[0].commandLine,
            L"\"C:\\My Tools\\tool.exe\" \"a b\" \"\" \"say \\\"hi\\\"\" " + beyondTheBmp +
                L" \"x\u3000y\"");
  EXPECT_EQ(system.starts[1].commandLine, L"  tool.exe   \"as is\" ");
}

}  // namespace
