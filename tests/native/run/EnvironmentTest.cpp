// The program's environment: ours or none, then the changes in order, names compared as
// the system compares them.
#include <gtest/gtest.h>

#include "run/fake/FakeSystem.h"

namespace {

using runheld::Environment;
using runheld::RunOptions;
using runheld::fake::FakeSystem;
using Entries = std::vector<std::wstring>;

TEST(EnvironmentTest, ChangesApplyInOrderOverOursOrNone) {
  const Entries ours = {L"=C:=C:\\work", L"Path=C:\\bin", L"TEMP=C:\\tmp"};
  const struct {
    const char* what;
    Environment environment;
    std::optional<Entries> expected;  // none: the program gets ours as it is
  } cases[] = {
      {"ours unchanged", {}, std::nullopt},
      {"one added at the end",
       {true, {{L"NEW", L"1"}}},
       Entries{ours[0], ours[1], ours[2], L"NEW=1"}},
      {"one replaced where it was, whatever its case",
       {true, {{L"PATH", L"D:\\bin"}}},
       Entries{ours[0], L"PATH=D:\\bin", ours[2]}},
      {"one removed", {true, {{L"temp", std::nullopt}}}, Entries{ours[0], ours[1]}},
      {"removing one that is not there", {true, {{L"NONE", std::nullopt}}}, ours},
      {"an empty value is still a variable",
       {true, {{L"EMPTY", L""}}},
       Entries{ours[0], ours[1], ours[2], L"EMPTY="}},
      {"a drive's folder entry is a name of its own",
       {true, {{L"=C:", L"C:\\other"}}},
       Entries{L"=C:=C:\\other", ours[1], ours[2]}},
      {"set, then removed", {true, {{L"X", L"1"}, {L"x", std::nullopt}}}, ours},
      {"removed, then set",
       {true, {{L"Path", std::nullopt}, {L"Path", L"E:"}}},
       Entries{ours[0], ours[2], L"Path=E:"}},
      {"a block of its own",
       {false, {{L"ONLY", L"\u00e9t\u00e9"}, {L"Two", L"2"}}},
       Entries{L"ONLY=\u00e9t\u00e9", L"Two=2"}},
      {"none at all", {false, {}}, Entries{}},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    FakeSystem system;
    system.environment = ours;
    RunOptions options;
    options.program = L"tool.exe";
    options.environment = c.environment;
    runheld::detail::RunOn(system, options);
    ASSERT_EQ(system.starts.size(), 1u);
    EXPECT_EQ(system.starts[0].environment, c.expected);
  }
}

}  // namespace
