// The program sees the environment it was given, Unicode names and values included.
#include <gtest/gtest.h>

#include "run/Run.h"
#include "tests/win32support/Utf8.h"
#include "tests/wine/run/RunChild.h"

namespace {

using runheld::Stream;
using wine_test::ChildWith;

using win32_test::Utf8;

// Set in this process for one test, removed afterwards.
class OwnVariable {
 public:
  // Only the pointer is kept, so the name must outlive this object; the tests pass literals.
  OwnVariable(const wchar_t* name, const wchar_t* value) : name_(name) {
    ::SetEnvironmentVariableW(name, value);
  }
  // A null value deletes the variable; a value it had before the constructor is not put back.
  ~OwnVariable() { ::SetEnvironmentVariableW(name_, nullptr); }
  OwnVariable(const OwnVariable&) = delete;
  OwnVariable& operator=(const OwnVariable&) = delete;

 private:
  const wchar_t* name_;
};

TEST(RunEnvironmentTest, TheProgramSeesOursWithTheChangesOrABlockOfItsOwn) {
  const OwnVariable kept(L"RUNHELD_KEPT", L"kept");
  const OwnVariable changed(L"RUNHELD_CHANGED", L"before");
  const OwnVariable removed(L"RUNHELD_REMOVED", L"here");
  const std::wstring unicodeName = L"RUNHELD_\u00c4\u00d6";
  // The last character lies outside the 16-bit range, so it takes two wchar_t units here and four
  // bytes in UTF-8.
  const std::wstring unicodeValue = L"na\u00efve \u2603 \U0001D11E";
  // The child answers in this order, one line a name: "NAME=value" if it is set, the bare name if
  // not. RUNHELD_EMPTY is never set here, which lets an empty value ("RUNHELD_EMPTY=") be told
  // from a missing one ("RUNHELD_EMPTY").
  const std::vector<std::wstring> asked = {L"RUNHELD_KEPT", L"RUNHELD_CHANGED", L"RUNHELD_REMOVED",
                                           unicodeName, L"RUNHELD_EMPTY"};
  // With true the entries are laid over this process's variables, with false they are the whole
  // block. nullopt removes a name, and the lower-case runheld_changed must replace
  // RUNHELD_CHANGED, as Windows compares names without case.
  const struct {
    const char* what;
    runheld::Environment environment;
    std::wstring expected;
  } cases[] = {
      {"ours",
       {},
       L"RUNHELD_KEPT=kept\nRUNHELD_CHANGED=before\nRUNHELD_REMOVED=here\n" + unicodeName +
           L"\nRUNHELD_EMPTY\n"},
      {"ours changed",
       {true,
        {{L"runheld_changed", L"after"},
         {L"RUNHELD_REMOVED", std::nullopt},
         {unicodeName, unicodeValue},
         {L"RUNHELD_EMPTY", L""}}},
       L"RUNHELD_KEPT=kept\nRUNHELD_CHANGED=after\nRUNHELD_REMOVED\n" + unicodeName + L"=" +
           unicodeValue + L"\nRUNHELD_EMPTY=\n"},
      {"a block of its own",
       {false, {{unicodeName, unicodeValue}, {L"RUNHELD_KEPT", L"only"}}},
       L"RUNHELD_KEPT=only\nRUNHELD_CHANGED\nRUNHELD_REMOVED\n" + unicodeName + L"=" +
           unicodeValue + L"\nRUNHELD_EMPTY\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    std::vector<std::wstring> arguments = {L"env"};
    arguments.insert(arguments.end(), asked.begin(), asked.end());
    runheld::RunOptions options = ChildWith(arguments);
    options.environment = c.environment;
    options.output = Stream::Capture();
    options.timeout = std::chrono::seconds(30);
    const runheld::RunResult result = runheld::Run(options);
    // The message is shown first, since a run that failed would make the comparison of the output
    // meaningless.
    ASSERT_TRUE(result.Succeeded()) << Utf8(result.message);
    EXPECT_EQ(result.output, Utf8(c.expected));
  }
}

}  // namespace
