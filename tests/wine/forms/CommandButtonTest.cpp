// Command buttons as real windows: the system's push buttons, the default one the
// button that has the focus, and one Click for every press by mouse (a quick second
// click too), Space or Enter, however the focus came to the button.
#include <gtest/gtest.h>

#include <functional>
#include <memory>
#include <string>
#include <tuple>

#include "forms/CommandButton.h"
#include "forms/TextBox.h"
#include "tests/win32support/HeldShift.h"
#include "tests/win32support/KeyPress.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace {

using namespace forms;

// Keys go to the focus.
void PressKey(WPARAM key) {
  win32_test::PostKeyPress(::GetFocus(), key);
  wine_test::PumpFor(100);
}

// The mouse's messages as the system posts them for a click, or for a quick second click
// after one.
void ClickWithMouse(HWND button, bool quickSecondClick = false) {
  const LPARAM inside = MAKELPARAM(10, 10);
  ::PostMessageW(button, WM_LBUTTONDOWN, MK_LBUTTON, inside);
  ::PostMessageW(button, WM_LBUTTONUP, 0, inside);
  if (quickSecondClick) {
    ::PostMessageW(button, WM_LBUTTONDBLCLK, MK_LBUTTON, inside);
    ::PostMessageW(button, WM_LBUTTONUP, 0, inside);
  }
  wine_test::PumpFor(100);
}

using win32_test::HeldShift;

class CommandButtonTest : public wine_test::OwnFormTest {
 protected:
  void SetUp() override {
    CreateForm(u"Command Button Test");
    TextBoxCreateArgs text;
    text.place = {240, 240, 3000, 375};
    textBox_ = TextBox::Create(*form_, text);
    first_ = AddCommandButton(u"First", 1000, [this] { ++firstClicks_; });
    second_ = AddCommandButton(u"Second", 2000, [this] { ++secondClicks_; });
    form_->Show();
    ::SetFocus(textBox_->Window());
    wine_test::PumpFor(50);
  }

  static LONG Kind(const std::shared_ptr<CommandButton>& button) {
    return ::GetWindowLongW(button->Window(), GWL_STYLE) & BS_TYPEMASK;
  }

  std::shared_ptr<TextBox> textBox_;
  std::shared_ptr<CommandButton> first_;
  std::shared_ptr<CommandButton> second_;
  int firstClicks_ = 0;
  int secondClicks_ = 0;
};

// How the focus comes from the text box to the second button. Dialog navigation restyles
// the buttons it moves the focus between, a mouse click or code does not.
struct FocusWay {
  const char* name;
  std::function<void(HWND second)> give;
  // A mouse click that gives the focus is a press of its own.
  int clicksOnTheWay = 0;
};

struct KeyPress {
  const char* name;
  WPARAM key;
};

const FocusWay kFocusWays[] = {
    {.name = "Code", .give = [](HWND second) { ::SetFocus(second); }},
    {.name = "Mouse", .give = [](HWND second) { ClickWithMouse(second); }, .clicksOnTheWay = 1},
    // Text box, first, second.
    {.name = "Tab",
     .give =
         [](HWND) {
           PressKey(VK_TAB);
           PressKey(VK_TAB);
         }},
    // The other way round, from the text box past the end.
    {.name = "ShiftTab",
     .give =
         [](HWND) {
           HeldShift shift;
           PressKey(VK_TAB);
         }},
};
const KeyPress kKeys[] = {{"Enter", VK_RETURN}, {"Space", VK_SPACE}};

class CommandButtonFocusTest : public CommandButtonTest,
                               public testing::WithParamInterface<std::tuple<FocusWay, KeyPress>> {
};

TEST_P(CommandButtonFocusTest, TheFocusedButtonIsTheDefaultAndItsKeyPressesIt) {
  const auto& [way, press] = GetParam();
  EXPECT_EQ(Kind(first_), BS_PUSHBUTTON);
  EXPECT_EQ(Kind(second_), BS_PUSHBUTTON);

  way.give(second_->Window());
  ASSERT_EQ(::GetFocus(), second_->Window());
  EXPECT_EQ(Kind(second_), BS_DEFPUSHBUTTON);
  EXPECT_EQ(Kind(first_), BS_PUSHBUTTON);
  EXPECT_EQ(secondClicks_, way.clicksOnTheWay);

  PressKey(press.key);
  EXPECT_EQ(secondClicks_, way.clicksOnTheWay + 1);
  EXPECT_EQ(firstClicks_, 0);

  // The default look goes with the focus.
  ::SetFocus(textBox_->Window());
  EXPECT_EQ(Kind(second_), BS_PUSHBUTTON);
}

INSTANTIATE_TEST_SUITE_P(Ways, CommandButtonFocusTest,
                         testing::Combine(testing::ValuesIn(kFocusWays), testing::ValuesIn(kKeys)),
                         [](const auto& info) {
                           return std::string(std::get<0>(info.param).name) + "Then" +
                                  std::get<1>(info.param).name;
                         });

TEST_F(CommandButtonTest, AQuickSecondClickIsASecondPress) {
  ClickWithMouse(first_->Window(), /*quickSecondClick=*/true);
  EXPECT_EQ(firstClicks_, 2);
  ClickWithMouse(first_->Window());
  EXPECT_EQ(firstClicks_, 3);
  EXPECT_EQ(secondClicks_, 0);
}

TEST_F(CommandButtonTest, EnterInTheTextBoxPressesNoButton) {
  PressKey(VK_RETURN);
  EXPECT_EQ(firstClicks_ + secondClicks_, 0);
}

TEST_F(CommandButtonTest, ADisabledButtonTakesNoInputAndKeepsItsCaption) {
  wine_test::Set(first_, u"Enabled", host::Variant::FromBoolean(host::kFalse));
  EXPECT_FALSE(::IsWindowEnabled(first_->Window()));
  ::SetFocus(form_->Window());
  PressKey(VK_RETURN);
  EXPECT_EQ(firstClicks_, 0);
  EXPECT_EQ(wine_test::Get(first_, u"Caption").ToText(), u"First");
}

}  // namespace
