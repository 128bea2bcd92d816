// The test form as the program builds it: where Tab goes, Enter and Space on the buttons
// that Tab reaches, and the handlers working through real controls. (Its design and its
// fonts: FrmTestDesignTest, FrmTestFontsTest.)
#include <gtest/gtest.h>

#include <vector>

#include "app/frmtest/frmTestDesign.h"
#include "app/shell/frmTestWindow.h"
#include "launchers/modRunholdSimple.h"
#include "tests/win32support/HeldShift.h"
#include "tests/win32support/KeyPress.h"
#include "tests/wine/WineFixture.h"

namespace {

const app::ControlDesign& Design(const char16_t* name) {
  for (const app::ControlDesign& control : app::kFrmTestControls) {
    if (std::u16string_view(control.name) == name) return control;
  }
  throw std::logic_error("no such control in the design");
}

class FrmTestWindowTest : public testing::Test {
 protected:
  void SetUp() override { window_.Show(); }

  // A control's window, found the way a tool outside the program finds it.
  HWND WindowOf(const char16_t* name) const {
    const app::ControlDesign& control = Design(name);
    HWND container =
        control.container == nullptr ? window_.FormWindow() : WindowOf(control.container);
    return ::GetDlgItem(container, app::ControlWindowId(control));
  }
  void Click(const char16_t* name) {
    ::SendMessageW(WindowOf(name), BM_CLICK, 0, 0);
    wine_test::PumpFor(50);
  }
  // Keys go to the focus.
  static void PressKey(WPARAM key, DWORD pumpMs = 50) {
    win32_test::PostKeyPress(::GetFocus(), key);
    wine_test::PumpFor(pumpMs);
  }
  static void Tab() { PressKey(VK_TAB); }
  bool Enabled(const char16_t* name) const { return ::IsWindowEnabled(WindowOf(name)) != FALSE; }
  bool Checked(const char16_t* name) const {
    return ::SendMessageW(WindowOf(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  app::shell::frmTestWindow window_;
};

TEST_F(FrmTestWindowTest, FocusStartsInText1AndTabFollowsTheTabIndexes) {
  wine_test::PumpFor(50);
  EXPECT_EQ(::GetFocus(), WindowOf(u"Text1"));
  // The display options are disabled: Tab passes them by.
  const std::vector<const char16_t*> simpleOrder{u"optSimple", u"btnShellToNotepad", u"btnClose",
                                                 u"Text1"};
  for (const char16_t* next : simpleOrder) {
    Tab();
    EXPECT_EQ(::GetFocus(), WindowOf(next)) << host::Utf8FromText(next);
  }

  Click(u"optEnhanced");
  ::SetFocus(WindowOf(u"Text1"));
  // Each option group is entered at its selected button.
  const std::vector<const char16_t*> enhancedOrder{u"optEnhanced", u"optDisplayByControl",
                                                   u"btnShellToNotepad"};
  for (const char16_t* next : enhancedOrder) {
    Tab();
    EXPECT_EQ(::GetFocus(), WindowOf(next)) << host::Utf8FromText(next);
  }
}

TEST_F(FrmTestWindowTest, TheUnitChoiceEnablesTheDisplayOptionsAndKeepsTheirChoice) {
  const char16_t* options[] = {u"fraPassByOptions", u"optDisplayByControl", u"optDisplayByHWnd"};
  Click(u"optEnhanced");
  for (const char16_t* option : options) EXPECT_TRUE(Enabled(option)) << host::Utf8FromText(option);
  Click(u"optDisplayByHWnd");
  Click(u"optSimple");
  for (const char16_t* option : options)
    EXPECT_FALSE(Enabled(option)) << host::Utf8FromText(option);
  EXPECT_TRUE(Checked(u"optDisplayByHWnd"));
  Click(u"optEnhanced");
  EXPECT_TRUE(Checked(u"optDisplayByHWnd"));
  EXPECT_FALSE(Checked(u"optDisplayByControl"));
}

TEST_F(FrmTestWindowTest, CloseWithNothingWaitingUnloadsWithoutAQuestion) {
  wine_test::MessageBoxCloser closer(IDNO);
  Click(u"btnClose");
  EXPECT_FALSE(window_.IsLoaded());
  EXPECT_TRUE(closer.Boxes().empty());
}

using win32_test::HeldShift;

// While it lives, closes the Notepad that "Shell To Notepad" starts as soon as its
// window shows (the Wine tests run one at a time: a Notepad in the prefix is this
// test's). One that never shows has its wait cancelled after a while, so that the test
// fails instead of waiting for ever.
class NotepadCloser {
 public:
  NotepadCloser() : timer_(100, &NotepadCloser::Tick) { started_ = ::GetTickCount(); }

 private:
  static constexpr DWORD kGiveUpMs = 30000;
  static BOOL CALLBACK CloseIfNotepad(HWND window, LPARAM) {
    wchar_t className[16] = {};
    ::GetClassNameW(window, className, 16);
    if (::lstrcmpW(className, L"Notepad") == 0) ::PostMessageW(window, WM_CLOSE, 0, 0);
    return TRUE;
  }
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD) {
    ::EnumWindows(&NotepadCloser::CloseIfNotepad, 0);
    if (::GetTickCount() - started_ > kGiveUpMs) modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
  }
  static inline DWORD started_ = 0;
  wine_test::ThreadTimer timer_;
};

// From Text1, where the focus starts, Tab goes to optSimple, "Shell To Notepad" and
// "Close"; Shift+Tab the other way round. Dialog navigation treats a button that it
// moves the focus to otherwise than one given the focus directly.
struct KeyboardPress {
  const char* name;
  int tabs;
  bool shift;
  const char16_t* button;
  WPARAM key;
};

const KeyboardPress kKeyboardPresses[] = {
    {"TabToShellToNotepadThenEnter", 2, false, u"btnShellToNotepad", VK_RETURN},
    {"TabToShellToNotepadThenSpace", 2, false, u"btnShellToNotepad", VK_SPACE},
    {"TabToCloseThenEnter", 3, false, u"btnClose", VK_RETURN},
    {"TabToCloseThenSpace", 3, false, u"btnClose", VK_SPACE},
    {"ShiftTabToShellToNotepadThenEnter", 2, true, u"btnShellToNotepad", VK_RETURN},
    {"ShiftTabToShellToNotepadThenSpace", 2, true, u"btnShellToNotepad", VK_SPACE},
    {"ShiftTabToCloseThenEnter", 1, true, u"btnClose", VK_RETURN},
    {"ShiftTabToCloseThenSpace", 1, true, u"btnClose", VK_SPACE},
};

class FrmTestKeyboardTest : public FrmTestWindowTest,
                            public testing::WithParamInterface<KeyboardPress> {};

TEST_P(FrmTestKeyboardTest, TheKeyClicksTheButtonThatNavigationReached) {
  const KeyboardPress& press = GetParam();
  wine_test::PumpFor(50);
  ASSERT_EQ(::GetFocus(), WindowOf(u"Text1"));
  {
    HeldShift shift(press.shift);
    for (int i = 0; i < press.tabs; ++i) Tab();
  }
  ASSERT_EQ(::GetFocus(), WindowOf(press.button));

  wine_test::MessageBoxCloser closer(IDOK);
  NotepadCloser notepad;
  PressKey(press.key, 100);
  if (std::u16string_view(press.button) == u"btnClose") {
    EXPECT_FALSE(window_.IsLoaded());
    EXPECT_TRUE(closer.Boxes().empty());
  } else {
    // RunholdSimple is the unit at start: Notepad ran and was closed.
    EXPECT_TRUE(window_.IsLoaded());
    ASSERT_EQ(closer.Boxes().size(), 1u);
    EXPECT_EQ(closer.Boxes()[0].prompt, L"RunholdSimple ended with a result of True");
  }
}

INSTANTIATE_TEST_SUITE_P(Keys, FrmTestKeyboardTest, testing::ValuesIn(kKeyboardPresses),
                         [](const testing::TestParamInfo<KeyboardPress>& info) {
                           return std::string(info.param.name);
                         });

}  // namespace
