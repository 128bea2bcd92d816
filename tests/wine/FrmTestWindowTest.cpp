// The test form as the program builds it: every control of the design table on a real
// window, where Tab goes, and the option handlers working through real controls. (Its
// fonts: FrmTestFontsTest.)
#include <gtest/gtest.h>

#include <vector>

#include "TestSupport.h"
#include "app/form/frmTestDesign.h"
#include "app/shell/FrmTestWindow.h"
#include "host/win32/forms/Twips.h"

namespace {

using namespace host::win32::forms;

// Gives a reference into the design table itself, found by a linear search. A name that is not in
// the table throws, so a misspelt name ends the test with that message instead of going on with a
// null window.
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
    // GetDlgItem looks only among direct children, so a control inside a frame needs the frame's
    // window first. The recursion climbs until a control has no container, which is one that sits
    // on the form.
    HWND container =
        control.container == nullptr ? window_.FormWindow() : WindowOf(control.container);
    return ::GetDlgItem(container, app::ControlWindowId(control));
  }
  void Click(const char16_t* name) {
    ::SendMessageW(WindowOf(name), BM_CLICK, 0, 0);
    // BM_CLICK has been handled by the time SendMessage returns; the pumping lets through whatever
    // messages the handlers left in the queue.
    wine_test::PumpFor(50);
  }
  // The keys are posted, not sent, because a sent message goes straight to the window procedure
  // and bypasses the message loop, where Tab is turned into a move of the focus. The focus moves
  // only during the pumping, so both messages go to the same window. The key-up's 0xC0000000 sets
  // bits 30 and 31, as a real release does.
  void Tab() {
    ::PostMessageW(::GetFocus(), WM_KEYDOWN, VK_TAB, 0);
    ::PostMessageW(::GetFocus(), WM_KEYUP, VK_TAB, 0xC0000000);
    wine_test::PumpFor(50);
  }
  bool Enabled(const char16_t* name) const { return ::IsWindowEnabled(WindowOf(name)) != FALSE; }
  bool Checked(const char16_t* name) const {
    return ::SendMessageW(WindowOf(name), BM_GETCHECK, 0, 0) == BST_CHECKED;
  }

  app::shell::FrmTestWindow window_;
};

TEST_F(FrmTestWindowTest, EveryControlOfTheDesignIsThereAsDesigned) {
  HWND form = window_.FormWindow();
  EXPECT_EQ(wine_test::WindowTextOf(form), L"Test Runhold To Notepad");
  RECT client{};
  ::GetClientRect(form, &client);
  // A client rectangle starts at 0,0, so right and bottom are its width and height. At 96 dots per
  // inch a pixel is 15 twips, which makes 318 x 367 pixels.
  EXPECT_EQ(client.right, TwipsToPixelsX(4770));
  EXPECT_EQ(client.bottom, TwipsToPixelsY(5505));
  LONG style = ::GetWindowLongW(form, GWL_STYLE);
  EXPECT_TRUE(style & WS_SYSMENU);
  EXPECT_FALSE(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX));

  for (const app::ControlDesign& control : app::kFrmTestControls) {
    SCOPED_TRACE(host::Utf8FromText(control.name));
    HWND window = WindowOf(control.name);
    // Stops the test here, as the checks below would only be asking a null window.
    ASSERT_NE(window, nullptr);
    EXPECT_EQ(wine_test::WindowTextOf(window), host::win32::ToWide(control.text));
    EXPECT_EQ(Enabled(control.name), control.enabled);
    EXPECT_TRUE(::IsWindowVisible(window));
    if (control.kind == app::ControlKind::OptionButton) {
      EXPECT_EQ(Checked(control.name), control.selected);
    }
    // GetWindowRect answers in screen coordinates, while the design places a control relative to
    // its container. Mapping both corners into the parent's client area makes the two comparable,
    // for framed controls too.
    RECT place{};
    ::GetWindowRect(window, &place);
    ::MapWindowPoints(nullptr, ::GetParent(window), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, TwipsToPixelsX(control.left));
    EXPECT_EQ(place.top, TwipsToPixelsY(control.top));
    EXPECT_EQ(place.right - place.left, TwipsToPixelsX(control.width));
    EXPECT_EQ(place.bottom - place.top, TwipsToPixelsY(control.height));
  }
}

TEST_F(FrmTestWindowTest, FocusStartsInText1AndTabFollowsTheTabIndexes) {
  wine_test::PumpFor(50);
  EXPECT_EQ(::GetFocus(), WindowOf(u"Text1"));
  // The display options are disabled: Tab passes them by.
  const std::vector<const char16_t*> simpleOrder{u"optSimple", u"btnShellToNotepad", u"btnClose",
                                                 u"Text1"};
  // Four Tabs, the last of which wraps from btnClose back to Text1.
  for (const char16_t* next : simpleOrder) {
    Tab();
    EXPECT_EQ(::GetFocus(), WindowOf(next)) << host::Utf8FromText(next);
  }

  // Enabling the display options changes the Tab order. The click can take the focus with it, so
  // the second walk is put back to Text1 first.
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
  // The other option is the one selected at first, so only a choice that is really kept passes the
  // checks below; a reset to the starting state would fail them.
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
  // Must exist before the click, since a message box would hold up the click until it is answered.
  // An unexpected question is answered No and noted in Boxes(), so the test fails instead of
  // hanging.
  wine_test::MessageBoxCloser closer(IDNO);
  Click(u"btnClose");
  EXPECT_FALSE(window_.IsLoaded());
  EXPECT_TRUE(closer.Boxes().empty());
}

}  // namespace
