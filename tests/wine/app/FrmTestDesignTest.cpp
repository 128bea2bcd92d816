// The test form against its written design. The table below is the design as it is
// written down for the form (captions, kinds, containers, places and sizes in twips,
// tab indexes, start states), typed in here on its own: it is not the program's table,
// which the shell builds the form from, so a mistake in that table shows here. Places
// turn into pixels at the display's resolution, twips * dpi / 1440.
#include <gtest/gtest.h>

#include <algorithm>
#include <string>
#include <vector>

#include "app/shell/frmTestWindow.h"
#include "tests/wine/ChildRun.h"
#include "tests/wine/WindowKinds.h"
#include "tests/wine/WineFixture.h"

namespace {

using Kind = wine_test::WindowKind;

struct WrittenControl {
  const char* name;
  Kind kind;
  const char* container;   // nullptr: the form
  const wchar_t* caption;  // the text box's text
  int left;                // twips, from the container's top-left corner
  int top;
  int width;
  int height;
  int tabIndex;
  bool enabled;
  bool selected;  // option buttons
};

constexpr WrittenControl kWrittenDesign[] = {
    {"lblStatus", Kind::Label, nullptr, L"Test Form For Runhold", 360, 120, 4095, 615, 8, true,
     false},
    {"Label1", Kind::Label, nullptr,
     L"With RunholldEnhanced, messages will be displayed in the text box below.", 240, 840, 4215,
     375, 10, true, false},
    {"Text1", Kind::TextBox, nullptr, L"Text1", 240, 1320, 4215, 375, 0, true, false},
    {"fraType", Kind::Frame, nullptr, L"Runhold Function", 240, 1920, 4335, 1215, 9, true, false},
    {"optSimple", Kind::OptionButton, "fraType", L"RunholdSimple", 240, 360, 3735, 375, 1, true,
     true},
    {"optEnhanced", Kind::OptionButton, "fraType", L"RunholdEnhanced", 240, 720, 3735, 375, 2, true,
     false},
    {"fraPassByOptions", Kind::Frame, nullptr, L"Specify Message Display Control", 240, 3240, 4335,
     1215, 7, false, false},
    {"optDisplayByControl", Kind::OptionButton, "fraPassByOptions", L"By Reference To Control", 240,
     240, 2895, 375, 3, false, true},
    {"optDisplayByHWnd", Kind::OptionButton, "fraPassByOptions", L"By HWnd Of Control", 240, 600,
     2295, 375, 4, false, false},
    {"btnShellToNotepad", Kind::CommandButton, nullptr, L"Shell To Notepad", 960, 4560, 1335, 735,
     5, true, false},
    {"btnClose", Kind::CommandButton, nullptr, L"Close", 2520, 4560, 1335, 735, 6, true, false},
};

constexpr wchar_t kFormTitle[] = L"Test Runhold To Notepad";
constexpr int kClientWidth = 4770;
constexpr int kClientHeight = 5505;
constexpr DWORD kFormStyle = WS_CAPTION | WS_SYSMENU;

int Pixels(int twips) { return ::MulDiv(twips, wine_test::ScreenDpi(), 1440); }

const WrittenControl* Written(const char* name) {
  for (const WrittenControl& control : kWrittenDesign) {
    if (std::string(control.name) == name) return &control;
  }
  return nullptr;
}

bool TakesFocus(Kind kind) {
  return kind == Kind::TextBox || kind == Kind::OptionButton || kind == Kind::CommandButton;
}

class FrmTestDesignTest : public testing::Test {
 protected:
  void SetUp() override {
    if (int dpi = wine_test::DpiSetByParent()) {
      ASSERT_EQ(wine_test::ScreenDpi(), dpi) << "the DPI set for this run did not take";
    }
  }

  // The way tools outside the program find a control: the window id 1000 + its tab
  // index, under its container's window.
  static HWND WindowOf(HWND form, const WrittenControl& control) {
    HWND container = form;
    if (control.container != nullptr) {
      const WrittenControl* frame = Written(control.container);
      container = frame != nullptr ? WindowOf(form, *frame) : nullptr;
    }
    return container != nullptr ? ::GetDlgItem(container, 1000 + control.tabIndex) : nullptr;
  }

  static int ChildCount(HWND container) {
    int count = 0;
    for (HWND child = ::GetWindow(container, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      ++count;
    }
    return count;
  }

  // The controls in the order that dialog navigation walks them: the z-order, into
  // each frame where it stands.
  static void InNavigationOrder(HWND container, std::vector<HWND>& windows) {
    for (HWND child = ::GetWindow(container, GW_CHILD); child != nullptr;
         child = ::GetWindow(child, GW_HWNDNEXT)) {
      windows.push_back(child);
      if (::GetWindowLongW(child, GWL_EXSTYLE) & WS_EX_CONTROLPARENT)
        InNavigationOrder(child, windows);
    }
  }
};

TEST_F(FrmTestDesignTest, TheFormAndEveryControlAreAsWritten) {
  app::shell::frmTestWindow window;
  window.Show();
  HWND form = window.FormWindow();
  EXPECT_EQ(wine_test::WindowTextOf(form), kFormTitle);
  RECT client{};
  ::GetClientRect(form, &client);
  EXPECT_EQ(client.right, Pixels(kClientWidth));
  EXPECT_EQ(client.bottom, Pixels(kClientHeight));
  // A fixed single border and the close box only.
  LONG style = ::GetWindowLongW(form, GWL_STYLE);
  EXPECT_EQ(style & kFormStyle, static_cast<LONG>(kFormStyle));
  EXPECT_EQ(style & (WS_THICKFRAME | WS_MINIMIZEBOX | WS_MAXIMIZEBOX), 0);

  int onTheForm = 0;
  for (const WrittenControl& control : kWrittenDesign) {
    SCOPED_TRACE(control.name);
    HWND made = WindowOf(form, control);
    ASSERT_NE(made, nullptr) << "no window with its id where the design puts it";
    EXPECT_TRUE(wine_test::KindOfWindow(made) == control.kind);
    EXPECT_EQ(wine_test::WindowTextOf(made), control.caption);
    EXPECT_EQ(::IsWindowEnabled(made) != FALSE, control.enabled);
    EXPECT_TRUE(::IsWindowVisible(made));
    if (control.kind == Kind::OptionButton) {
      EXPECT_EQ(::SendMessageW(made, BM_GETCHECK, 0, 0) == BST_CHECKED, control.selected);
    }
    RECT place{};
    ::GetWindowRect(made, &place);
    ::MapWindowPoints(nullptr, ::GetParent(made), reinterpret_cast<POINT*>(&place), 2);
    EXPECT_EQ(place.left, Pixels(control.left));
    EXPECT_EQ(place.top, Pixels(control.top));
    EXPECT_EQ(place.right - place.left, Pixels(control.width));
    EXPECT_EQ(place.bottom - place.top, Pixels(control.height));
    if (control.container == nullptr) ++onTheForm;
  }
  // Nothing that the design does not have.
  EXPECT_EQ(ChildCount(form), onTheForm);
  for (const char* frame : {"fraType", "fraPassByOptions"}) {
    int inside = 0;
    for (const WrittenControl& control : kWrittenDesign) {
      inside += control.container != nullptr && std::string(control.container) == frame;
    }
    EXPECT_EQ(ChildCount(WindowOf(form, *Written(frame))), inside) << frame;
  }
}

TEST_F(FrmTestDesignTest, NavigationReachesTheControlsThatTakeFocusInTabIndexOrder) {
  app::shell::frmTestWindow window;
  window.Show();
  std::vector<const WrittenControl*> byTabIndex;
  for (const WrittenControl& control : kWrittenDesign) {
    if (TakesFocus(control.kind)) byTabIndex.push_back(&control);
  }
  std::sort(
      byTabIndex.begin(), byTabIndex.end(),
      [](const WrittenControl* a, const WrittenControl* b) { return a->tabIndex < b->tabIndex; });
  std::vector<HWND> expected;
  for (const WrittenControl* control : byTabIndex) {
    expected.push_back(WindowOf(window.FormWindow(), *control));
  }

  std::vector<HWND> walked;
  InNavigationOrder(window.FormWindow(), walked);
  std::vector<HWND> focusable;
  for (HWND made : walked) {
    if (TakesFocus(wine_test::KindOfWindow(made))) focusable.push_back(made);
  }
  EXPECT_EQ(focusable, expected);
}

// Run as it is, the form must open where the system puts a new window of its size and
// style (under Wine: where the start-up information says, or the top-left corner); in
// the child of the next test, at the place given in the start-up information.
TEST_F(FrmTestDesignTest, TheFormOpensWhereTheSystemPlacesANewWindow) {
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  ::GetStartupInfoW(&startup);
  POINT expected{static_cast<LONG>(startup.dwX), static_cast<LONG>(startup.dwY)};
  if ((startup.dwFlags & STARTF_USEPOSITION) == 0) {
    HWND plain = ::CreateWindowExW(0, L"STATIC", L"", kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT,
                                   Pixels(kClientWidth), Pixels(kClientHeight), nullptr, nullptr,
                                   ::GetModuleHandleW(nullptr), nullptr);
    ASSERT_NE(plain, nullptr);
    RECT place{};
    ::GetWindowRect(plain, &place);
    ::DestroyWindow(plain);
    expected = {place.left, place.top};
  }
  app::shell::frmTestWindow window;
  RECT place{};
  ::GetWindowRect(window.FormWindow(), &place);
  EXPECT_EQ(place.left, expected.x);
  EXPECT_EQ(place.top, expected.y);
}

// Fixed coordinates in the code, (0, 0) among them, fail here.
TEST_F(FrmTestDesignTest, AStartPositionThatTheSystemIsGivenIsWhereTheFormOpens) {
  wine_test::ChildRunSettings settings;
  settings.startPosition = POINT{137, 71};
  EXPECT_EQ(wine_test::RunTestsInChild(
                L"FrmTestDesignTest.TheFormOpensWhereTheSystemPlacesANewWindow", settings),
            0u);
}

}  // namespace
