// The test form as a user of Windows 10 or 11 sees it: with a theme, its command buttons
// have the theme's face, as any program's push buttons with the common controls 6 have;
// without one, the classic face. Run with the theme on and off in children of this
// program (FrmTestAtOtherDpisAndThemes), since a process takes the theme when it starts.
#include <gtest/gtest.h>
#include <windows.h>
// Needs windows.h first.
#include <uxtheme.h>
#include <vssym32.h>

#include <optional>
#include <string>
#include <vector>

#include "app/shell/frmTestWindow.h"
#include "tests/wine/ChildRun.h"
#include "tests/wine/Painting.h"
#include "tests/wine/WindowKinds.h"
#include "tests/wine/WineFixture.h"

namespace {

using wine_test::WindowKind;

// The command buttons' windows of the form.
std::vector<HWND> CommandButtonsOf(HWND form) {
  std::vector<HWND> buttons;
  for (HWND child = ::GetWindow(form, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    if (wine_test::KindOfWindow(child) == WindowKind::CommandButton) buttons.push_back(child);
  }
  return buttons;
}

// What the theme draws for a push button of this button's size in `state`, over what
// its parent paints behind it, without a caption.
std::vector<DWORD> ThemesPushButton(HWND button, int state) {
  RECT client{};
  ::GetClientRect(button, &client);
  wine_test::Pixels pixels(client.right, client.bottom);
  HTHEME theme = ::GetWindowTheme(button);
  ::DrawThemeParentBackground(button, pixels.Dc(), &client);
  ::DrawThemeBackground(theme, pixels.Dc(), BP_PUSHBUTTON, state, &client, nullptr);
  return pixels.All();
}

// The classic face that the system draws for a push button of this button's size.
std::vector<DWORD> ClassicPushButton(HWND button) {
  RECT client{};
  ::GetClientRect(button, &client);
  wine_test::Pixels pixels(client.right, client.bottom);
  ::DrawFrameControl(pixels.Dc(), &client, DFC_BUTTON, DFCS_BUTTONPUSH);
  return pixels.All();
}

// The button painted without its caption.
std::vector<DWORD> BlankFace(HWND button) {
  const std::wstring caption = wine_test::WindowTextOf(button);
  ::SetWindowTextW(button, L"");
  std::vector<DWORD> face = wine_test::Painted(button);
  ::SetWindowTextW(button, caption.c_str());
  return face;
}

class FrmTestLookTest : public testing::Test {
 protected:
  void SetUp() override {
    themed_ = ::IsThemeActive() != FALSE;
    if (std::optional<bool> themed = wine_test::ThemeSetByParent()) {
      ASSERT_EQ(themed_, *themed) << "the theme set for this run did not take";
    }
    window_.emplace();
    window_->Show();
    // No button has the focus, so neither is the default one.
    ::SetFocus(window_->FormWindow());
    buttons_ = CommandButtonsOf(window_->FormWindow());
    ASSERT_EQ(buttons_.size(), 2u);
  }

  bool themed_ = false;
  std::optional<app::shell::frmTestWindow> window_;
  std::vector<HWND> buttons_;
};

TEST_F(FrmTestLookTest, ACommandButtonsFaceIsTheThemesWhileThereIsOneAndTheClassicOneOtherwise) {
  for (HWND button : buttons_) {
    SCOPED_TRACE(host::Utf8FromText(host::win32::FromWide(wine_test::WindowTextOf(button))));
    const std::vector<DWORD> face = BlankFace(button);
    if (!themed_) {
      EXPECT_EQ(::GetWindowTheme(button), nullptr);
      EXPECT_TRUE(face == ClassicPushButton(button)) << "not the classic face";
      continue;
    }
    ASSERT_NE(::GetWindowTheme(button), nullptr) << "the button has no theme";
    EXPECT_TRUE(face == ThemesPushButton(button, PBS_NORMAL)) << "not the theme's face";
    // A theme whose push button looked classic would prove nothing.
    EXPECT_FALSE(face == ClassicPushButton(button));
  }
}

}  // namespace
