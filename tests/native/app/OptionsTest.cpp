// The unit choice enables and disables the display options, one control after the other,
// and never touches the display choice itself.
#include <optional>

#include "FormFixture.h"

namespace form_test {
namespace {

// One row is one test on a fresh form. Each row sets either click or handler, not both, and the
// fields it leaves out keep the defaults given here.
struct OptionRow {
  const char* name;
  std::vector<Text> clicksBefore = {};  // not looked at
  // Then either a user's click or a direct call of a handler (a Click raised while the
  // button's Value is False, which the run time itself never does).
  std::optional<Text> click = std::nullopt;
  void (app::frmTest::*handler)() = nullptr;
  std::vector<std::string> writes;  // what that click or call set, in order
  bool displayEnabled;              // the three display options afterwards
  Text displayChoice = u"optDisplayByControl";
};

// GoogleTest finds this by argument lookup and prints the row's name in failure messages instead
// of its raw bytes.
void PrintTo(const OptionRow& row, std::ostream* out) { *out << row.name; }

// The order counts, as the test compares whole vectors: the frame comes first, then its two
// options. It must stay above kOptionRows, which copies it during initialization.
const std::vector<std::string> kEnableAll{"fraPassByOptions.Enabled=True",
                                          "optDisplayByControl.Enabled=True",
                                          "optDisplayByHWnd.Enabled=True"};

// A fresh form has optSimple selected and the display options disabled, so a row that needs them
// enabled clicks optEnhanced first. The last two rows call the handler of a button that is not
// selected, and the result is reversed: optEnhanced_Click then disables, still frame first, while
// a click on optSimple disables the frame last.
const OptionRow kOptionRows[] = {
    {.name = "EnhancedEnablesFrameFirst",
     .click = u"optEnhanced",
     .writes = kEnableAll,
     .displayEnabled = true},
    {.name = "SimpleDisablesFrameLast",
     .clicksBefore = {u"optEnhanced"},
     .click = u"optSimple",
     .writes = {"optDisplayByControl.Enabled=False", "optDisplayByHWnd.Enabled=False",
                "fraPassByOptions.Enabled=False"},
     .displayEnabled = false},
    {.name = "ChoiceByHWndSurvivesSimpleAndBack",
     .clicksBefore = {u"optEnhanced", u"optDisplayByHWnd", u"optSimple"},
     .click = u"optEnhanced",
     .writes = kEnableAll,
     .displayEnabled = true,
     .displayChoice = u"optDisplayByHWnd"},
    {.name = "ChoiceByHWndKeptWhileDisabled",
     .clicksBefore = {u"optEnhanced", u"optDisplayByHWnd"},
     .click = u"optSimple",
     .writes = {"optDisplayByControl.Enabled=False", "optDisplayByHWnd.Enabled=False",
                "fraPassByOptions.Enabled=False"},
     .displayEnabled = false,
     .displayChoice = u"optDisplayByHWnd"},
    {.name = "SelectedOneClickedAgainRaisesNothing",
     .click = u"optSimple",
     .writes = {},
     .displayEnabled = false},
    {.name = "DisabledDisplayOptionTakesNoClick",
     .click = u"optDisplayByHWnd",
     .writes = {},
     .displayEnabled = false},
    {.name = "EnhancedHandlerWhileClearedDisables",
     .clicksBefore = {u"optEnhanced", u"optSimple"},
     .handler = &app::frmTest::optEnhanced_Click,
     .writes = {"fraPassByOptions.Enabled=False", "optDisplayByControl.Enabled=False",
                "optDisplayByHWnd.Enabled=False"},
     .displayEnabled = false},
    {.name = "SimpleHandlerWhileClearedEnables",
     .clicksBefore = {u"optEnhanced"},
     .handler = &app::frmTest::optSimple_Click,
     .writes = kEnableAll,
     .displayEnabled = true},
};

class OptionsTest : public FormTest, public ::testing::WithParamInterface<OptionRow> {};

TEST_P(OptionsTest, DisplayOptionsFollowTheUnitChoice) {
  const OptionRow& row = GetParam();
  for (const Text& name : row.clicksBefore) Click(name);
  // Marks where the row's own writes begin. In SimpleDisablesFrameLast the click on optEnhanced
  // has made three writes, so the comparison starts at index 3 and sees just the three that
  // disable.
  const std::size_t writesBefore = Writes().size();

  if (row.click) Click(*row.click);
  // Goes past the fake control, so the button's Value stays as the earlier clicks left it.
  if (row.handler) (handlers.get()->*row.handler)();

  // Writes() returns a new vector on each call, so one copy is kept for begin() and end() to
  // belong to the same vector.
  const std::vector<std::string> all = Writes();
  const std::vector<std::string> made(all.begin() + static_cast<std::ptrdiff_t>(writesBefore),
                                      all.end());
  EXPECT_EQ(made, row.writes);
  for (const Text name : {u"fraPassByOptions", u"optDisplayByControl", u"optDisplayByHWnd"}) {
    EXPECT_EQ(Control(name)->Value(u"Enabled").ToLong() != 0, row.displayEnabled) << U8(name);
  }
  const Text other =
      row.displayChoice == u"optDisplayByControl" ? u"optDisplayByHWnd" : u"optDisplayByControl";
  // Both options are checked, so a change that selected the two together, or neither, would fail.
  EXPECT_EQ(Control(row.displayChoice)->Value(u"Value").ToLong(), host::kTrue);
  EXPECT_EQ(Control(other)->Value(u"Value").ToLong(), host::kFalse);
  EXPECT_TRUE(fake.MessageBoxes().empty());
  for (const std::uint32_t locale : fake.PropertyWriteLocales()) {
    EXPECT_EQ(locale, host::kLocaleEnglishUs);
  }
}

// The row name becomes part of the test name, so it must be unique and may hold only letters,
// digits and underscores.
INSTANTIATE_TEST_SUITE_P(Rows, OptionsTest, ::testing::ValuesIn(kOptionRows),
                         [](const auto& info) { return std::string(info.param.name); });

using StartStateTest = FormTest;

// optDisplayByControl is selected even while disabled, so a display choice already stands when
// optEnhanced enables the options.
TEST_F(StartStateTest, StartsWithSimpleAndTheGreyedChoiceByControl) {
  EXPECT_EQ(Control(u"optSimple")->Value(u"Value").ToLong(), host::kTrue);
  EXPECT_EQ(Control(u"optEnhanced")->Value(u"Value").ToLong(), host::kFalse);
  EXPECT_EQ(Control(u"optDisplayByControl")->Value(u"Value").ToLong(), host::kTrue);
  for (const Text name : {u"fraPassByOptions", u"optDisplayByControl", u"optDisplayByHWnd"}) {
    EXPECT_EQ(Control(name)->Value(u"Enabled").ToLong(), host::kFalse) << U8(name);
  }
  EXPECT_TRUE(Writes().empty());
}

}  // namespace
}  // namespace form_test
