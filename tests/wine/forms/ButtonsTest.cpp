// Option buttons as real windows: the group rules, their Click by mouse, keyboard and
// code, and their frame's Enabled. (Command buttons: CommandButtonTest.)
#include <gtest/gtest.h>

#include <memory>
#include <vector>

#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/OptionButton.h"
#include "tests/win32support/KeyPress.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::Variant;
using wine_test::Get;
using wine_test::Set;
using namespace forms;

// Each test gets a new form with one frame and two option buttons in it, First selected at the
// start. The click counts stand apart from the values, so a test can tell a changed Value from a
// raised Click.
class ButtonsTest : public wine_test::OwnFormTest {
 protected:
  void SetUp() override {
    CreateForm(u"Buttons Test");
    FrameCreateArgs frameArgs;
    frameArgs.place = {240, 240, 4000, 1500};
    frameArgs.caption = u"Group";
    frame_ = Frame::Create(*form_, frameArgs);
    first_ = MakeOption(u"First", 360, true, true, firstClicks_);
    second_ = MakeOption(u"Second", 720, false, false, secondClicks_);
    form_->Show();
  }

  // `clicks` is kept by reference in the handler, so it must outlive the button; the fixture
  // passes its own members.
  std::shared_ptr<OptionButton> MakeOption(const host::Text& caption, int top, bool selected,
                                           bool first, int& clicks) {
    OptionButtonCreateArgs args;
    args.place = {240, top, 3000, 375};
    args.caption = caption;
    args.selected = selected;
    args.firstOfGroup = first;
    // The handler reads first_ and second_ when a click comes, not when it is made: both must be
    // assigned before anything raises Click. The caption is copied, since the parameter is gone by
    // then.
    args.onClick = [this, &clicks, caption] {
      ++clicks;
      // Click comes with Value already True, and the other button already cleared.
      valuesAtClick_.push_back(Value(caption == u"First" ? first_ : second_));
      valuesAtClick_.push_back(Value(caption == u"First" ? second_ : first_));
    };
    return OptionButton::Create(*frame_, std::move(args));
  }

  // Reads the property by name, whereas Checked asks the window itself; a test that uses both
  // shows that the two agree.
  static std::int32_t Value(const std::shared_ptr<OptionButton>& button) {
    return Get(button, u"Value").ToLong();
  }
  static void SetValue(const std::shared_ptr<OptionButton>& button, host::Boolean value) {
    Set(button, u"value", Variant::FromBoolean(value));
  }
  static bool Checked(const std::shared_ptr<OptionButton>& button) {
    return ::SendMessageW(button->Window(), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }
  // The key is posted, not sent, so it takes effect only while the messages are pumped.
  static void PressKey(HWND window, WPARAM key) {
    win32_test::PostKeyPress(window, key);
    wine_test::PumpFor(100);
  }

  std::shared_ptr<Frame> frame_;
  std::shared_ptr<OptionButton> first_;
  std::shared_ptr<OptionButton> second_;
  int firstClicks_ = 0;
  int secondClicks_ = 0;
  // Two entries for each Click, the clicked button's value first: one click on Second adds True,
  // then False.
  std::vector<std::int32_t> valuesAtClick_;
};

TEST_F(ButtonsTest, ExactlyOneOptionOfTheGroupIsSelectedAndCodeSelectsWithAClick) {
  EXPECT_EQ(Value(first_), host::kTrue);
  EXPECT_EQ(Value(second_), host::kFalse);
  EXPECT_TRUE(Checked(first_));

  SetValue(first_, host::kTrue);  // already selected: no event
  EXPECT_EQ(firstClicks_, 0);

  SetValue(second_, host::kTrue);
  EXPECT_EQ(secondClicks_, 1);
  EXPECT_EQ(firstClicks_, 0) << "the button that loses the selection raises nothing";
  EXPECT_EQ(valuesAtClick_, (std::vector<std::int32_t>{host::kTrue, host::kFalse}));
  EXPECT_EQ(Value(first_), host::kFalse);
  EXPECT_FALSE(Checked(first_));
  EXPECT_TRUE(Checked(second_));
  // Tab enters the group at its selected button only.
  EXPECT_TRUE(::GetWindowLongW(second_->Window(), GWL_STYLE) & WS_TABSTOP);
  // Both styles must move with the selection; a tab stop left on First would give Tab a second way
  // into the group.
  EXPECT_FALSE(::GetWindowLongW(first_->Window(), GWL_STYLE) & WS_TABSTOP);
}

// BM_CLICK is sent, so the click has been handled when the call returns and no pumping is needed.
TEST_F(ButtonsTest, AMouseClickSelectsOnceAndAClickOnTheSelectedOneRaisesNothing) {
  ::SendMessageW(second_->Window(), BM_CLICK, 0, 0);
  EXPECT_EQ(secondClicks_, 1);
  EXPECT_EQ(Value(second_), host::kTrue);
  EXPECT_EQ(Value(first_), host::kFalse);

  ::SendMessageW(second_->Window(), BM_CLICK, 0, 0);
  EXPECT_EQ(secondClicks_, 1);
  EXPECT_EQ(firstClicks_, 0);
}

TEST_F(ButtonsTest, ArrowKeysMoveTheSelectionWithinTheGroup) {
  ::SetFocus(first_->Window());
  PressKey(first_->Window(), VK_DOWN);
  EXPECT_EQ(::GetFocus(), second_->Window());
  EXPECT_EQ(Value(second_), host::kTrue);
  EXPECT_EQ(secondClicks_, 1);

  PressKey(second_->Window(), VK_UP);
  EXPECT_EQ(Value(first_), host::kTrue);
  // First had the focus set on it at the start too; had that raised a Click, the count here would
  // be 2.
  EXPECT_EQ(firstClicks_, 1);
}

// Reads the Enabled properties only; whether the buttons still take input in a disabled frame is
// not checked here.
TEST_F(ButtonsTest, AFramesEnabledIsItsOwnAndLeavesItsButtonsAlone) {
  Set(frame_, u"Enabled", Variant::FromBoolean(host::kFalse));
  EXPECT_EQ(Get(frame_, u"Enabled").ToLong(), host::kFalse);
  EXPECT_EQ(Get(first_, u"Enabled").ToLong(), host::kTrue);
  EXPECT_EQ(Get(second_, u"Enabled").ToLong(), host::kTrue);
}

}  // namespace
