// How the test form's texts come out: every caption fits the room its control leaves
// it, in the control's tightest state, and the heading is larger than the body text.
// At 96 DPI with the prefix's theme here, and at 96, 120 and 144 DPI with the theme on
// and off in children of this program, since a process takes the display's resolution
// and the theme when it starts.
#include <gtest/gtest.h>
#include <windows.h>
// Needs windows.h first.
#include <uxtheme.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/frmTestWindow.h"
#include "host/win32/UniqueHandle.h"
#include "tests/win32support/Utf8.h"
#include "tests/wine/ChildRun.h"
#include "tests/wine/Painting.h"
#include "tests/wine/WindowKinds.h"
#include "tests/wine/WineFixture.h"

namespace {

using wine_test::Pixels;
using wine_test::WindowKind;

// An option button's caption starts this far after the check glyph, with the focus
// rectangle's line around it (measured under Wine at 96, 120 and 144 DPI: the text
// starts SM_CXMENUCHECK + 5 pixels in).
constexpr int kGlyphGap = 4;
constexpr int kFocusLine = 1;
// A frame's caption starts at most this far in from the frame's left side (9 to 10
// pixels under Wine), and must end as far before its right side.
constexpr int kFrameCaptionIndent = 10;

constexpr int kStatusLabelId = 1008;  // lblStatus: 1000 + its tab index

using win32_test::Utf8;

// The font a window draws with: its own, or the system's when it has none.
HGDIOBJ FontOf(HWND window) {
  auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
  return font != nullptr ? font : ::GetStockObject(SYSTEM_FONT);
}

// A window's font, selected into a screen device context while this lives.
class WindowFont {
 public:
  explicit WindowFont(HWND window) : font_(screen_.get(), FontOf(window)) {
    ::GetTextMetricsW(dc_, &metrics_);
  }
  WindowFont(const WindowFont&) = delete;
  WindowFont& operator=(const WindowFont&) = delete;

  const TEXTMETRICW& Metrics() const { return metrics_; }
  int CharacterHeight() const { return metrics_.tmHeight - metrics_.tmInternalLeading; }
  bool Scalable() const { return (metrics_.tmPitchAndFamily & TMPF_VECTOR) != 0; }
  std::wstring Face() const {
    wchar_t face[LF_FACESIZE] = {};
    ::GetTextFaceW(dc_, LF_FACESIZE, face);
    return face;
  }
  // On one line.
  SIZE Line(const std::wstring& text) const {
    SIZE extent{};
    ::GetTextExtentPoint32W(dc_, text.c_str(), static_cast<int>(text.size()), &extent);
    return {extent.cx, metrics_.tmHeight};
  }
  // Broken at words into lines of at most `width` where it can be; wider when a word
  // is wider.
  SIZE Wrapped(const std::wstring& text, int width) const {
    RECT area{0, 0, width, 0};
    ::DrawTextW(dc_, text.c_str(), static_cast<int>(text.size()), &area,
                DT_CALCRECT | DT_WORDBREAK);
    return {area.right - area.left, area.bottom - area.top};
  }

 private:
  const host::win32::WindowDc screen_;
  const HDC dc_ = screen_.get();
  const host::win32::SelectedObject font_;
  TEXTMETRICW metrics_{};
};

testing::AssertionResult Within(const std::wstring& caption, SIZE laidOut, SIZE room) {
  if (laidOut.cx <= room.cx && laidOut.cy <= room.cy) return testing::AssertionSuccess();
  std::ostringstream why;
  why << Utf8(caption) << ": " << laidOut.cx << " x " << laidOut.cy << " px in a room of "
      << room.cx << " x " << room.cy;
  return testing::AssertionFailure() << why.str();
}

testing::AssertionResult CaptionFits(HWND window) {
  const std::wstring caption = wine_test::WindowTextOf(window);
  WindowFont font(window);
  RECT client{};
  ::GetClientRect(window, &client);
  switch (wine_test::KindOfWindow(window)) {
    case WindowKind::OptionButton: {
      const SIZE room{
          client.right - ::GetSystemMetrics(SM_CXMENUCHECK) - kGlyphGap - 2 * kFocusLine,
          client.bottom};
      return Within(caption, font.Line(caption), room);
    }
    case WindowKind::Frame:
      return Within(caption, font.Line(caption),
                    {client.right - 2 * kFrameCaptionIndent, client.bottom});
    case WindowKind::Label: {
      // Lines broken at words; the last line may lose no more than its descenders
      // at the bottom edge.
      SIZE laidOut = font.Wrapped(caption, client.right);
      laidOut.cy -= font.Metrics().tmDescent;
      return Within(caption, laidOut, {client.right, client.bottom});
    }
    case WindowKind::TextBox: {
      RECT format{};
      ::SendMessageW(window, EM_GETRECT, 0, reinterpret_cast<LPARAM>(&format));
      return Within(caption, font.Line(caption),
                    {format.right - format.left, format.bottom - format.top});
    }
    case WindowKind::CommandButton:  // on what it paints, below
    case WindowKind::Other:
      break;
  }
  return testing::AssertionFailure() << "a window of no known kind";
}

// How many pixels `text` inks, drawn whole on one line in the window's font: a bitmap
// font's letters ink the same pixels wherever they stand.
int InkOf(HWND window, const std::wstring& text) {
  SIZE extent = WindowFont(window).Line(text);
  Pixels pixels(extent.cx + 8, extent.cy + 8);
  const host::win32::SelectedObject font(
      pixels.Dc(), reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0)));
  ::SetBkMode(pixels.Dc(), TRANSPARENT);
  ::SetTextColor(pixels.Dc(), RGB(0, 0, 0));
  ::TextOutW(pixels.Dc(), 4, 4, text.c_str(), static_cast<int>(text.size()));
  int ink = 0;
  for (int y = 0; y < extent.cy + 8; ++y) {
    for (int x = 0; x < extent.cx + 8; ++x) ink += (pixels.At(x, y) & 0xFFFFFF) != 0xFFFFFF;
  }
  return ink;
}

int PixelsOfPoints(double points) {
  return static_cast<int>(std::lround(points * wine_test::ScreenDpi() / 72.0));
}

class FrmTestFontsTest : public testing::Test {
 protected:
  void SetUp() override {
    if (int dpi = wine_test::DpiSetByParent()) {
      ASSERT_EQ(wine_test::ScreenDpi(), dpi) << "the DPI set for this run did not take";
    }
    if (std::optional<bool> themed = wine_test::ThemeSetByParent()) {
      ASSERT_EQ(::IsThemeActive() != FALSE, *themed) << "the theme set for this run did not take";
    }
    window_.emplace();
    window_->Show();
    wine_test::AllControls(window_->FormWindow(), controls_);
    ASSERT_FALSE(controls_.empty());
  }

  std::optional<app::shell::frmTestWindow> window_;
  std::vector<HWND> controls_;
};

TEST_F(FrmTestFontsTest, EveryCaptionFitsItsControl) {
  for (HWND control : controls_) {
    // A command button's caption is checked on what the button paints (below).
    if (wine_test::KindOfWindow(control) == WindowKind::CommandButton) continue;
    EXPECT_TRUE(CaptionFits(control));
  }
}

// Pixels that do not lie on the outline of `bounds`.
std::size_t OffTheOutline(const wine_test::Difference& difference) {
  const RECT& b = difference.bounds;
  std::size_t off = 0;
  for (const POINT& p : difference.pixels) {
    off += p.x != b.left && p.x != b.right - 1 && p.y != b.top && p.y != b.bottom - 1;
  }
  return off;
}

// A focused command button shows its whole caption inside its focus rectangle: as many
// pixels as the caption inks, each inside the outline, none on it.
TEST_F(FrmTestFontsTest, AFocusedCommandButtonShowsAllOfItsCaptionInsideItsFocusRectangle) {
  int buttons = 0;
  for (HWND control : controls_) {
    if (wine_test::KindOfWindow(control) != WindowKind::CommandButton) continue;
    ++buttons;
    const std::wstring caption = wine_test::WindowTextOf(control);
    SCOPED_TRACE(Utf8(caption));
    const wine_test::FocusedButtonPaint paint =
        wine_test::PaintFocusedButton(control, window_->FormWindow());
    ASSERT_EQ(::GetFocus(), control);
    EXPECT_EQ(::GetWindowLongW(control, GWL_STYLE) & BS_TYPEMASK, BS_DEFPUSHBUTTON);
    ASSERT_FALSE(paint.focusRectangle.pixels.empty()) << "no focus rectangle";
    EXPECT_EQ(OffTheOutline(paint.focusRectangle), 0u)
        << "the focus changed more than its rectangle";
    EXPECT_EQ(paint.caption.pixels.size(), static_cast<std::size_t>(InkOf(control, caption)));
    RECT inside = paint.focusRectangle.bounds;
    ::InflateRect(&inside, -1, -1);
    std::size_t outside = 0;
    for (const POINT& p : paint.caption.pixels) outside += !::PtInRect(&inside, p);
    EXPECT_EQ(outside, 0u);
  }
  EXPECT_EQ(buttons, 2);
}

TEST_F(FrmTestFontsTest, TheHeadingIsLargerThanTheBodyTextAndEachAsLargeAsAskedFor) {
  HWND heading = ::GetDlgItem(window_->FormWindow(), kStatusLabelId);
  ASSERT_NE(heading, nullptr);
  WindowFont headingFont(heading);
  // Its own font: "MS Sans Serif" 13.5 points, regular. Where the system has that face
  // only as a bitmap without this size, a scalable face stands in for it.
  EXPECT_NEAR(headingFont.CharacterHeight(), PixelsOfPoints(13.5), 1);
  EXPECT_TRUE(headingFont.Face() == L"MS Sans Serif" || headingFont.Scalable())
      << Utf8(headingFont.Face());
  EXPECT_EQ(headingFont.Metrics().tmWeight, FW_NORMAL);
  EXPECT_FALSE(headingFont.Metrics().tmItalic || headingFont.Metrics().tmUnderlined ||
               headingFont.Metrics().tmStruckOut);
  EXPECT_EQ(headingFont.Metrics().tmCharSet, ANSI_CHARSET);

  for (HWND control : controls_) {
    if (control == heading) continue;
    SCOPED_TRACE(Utf8(wine_test::WindowTextOf(control)));
    WindowFont body(control);
    // The form's font, "MS Sans Serif" 8 points, which Wine has as a bitmap of this
    // size at 96, 120 and 144 DPI: asked for and given, with no substitute.
    EXPECT_EQ(body.Face(), L"MS Sans Serif");
    EXPECT_NEAR(body.CharacterHeight(), PixelsOfPoints(8), 1);
    EXPECT_GT(headingFont.CharacterHeight(), body.CharacterHeight());
    EXPECT_GT(headingFont.Metrics().tmHeight, body.Metrics().tmHeight);
  }
}

// The layout, the texts, the look and the buttons' keys again, with the prefix at 96,
// 120 and 144 DPI and the theme on and off; this process has the rig's 96 DPI and theme.
TEST(FrmTestAtOtherDpisAndThemes, TheFormKeepsItsDesignLookAndKeys) {
  struct Setting {
    int dpi;
    bool themeActive;
  };
  const Setting settings[] = {{96, false}, {120, true}, {120, false}, {144, true}, {144, false}};
  for (const Setting& setting : settings) {
    wine_test::ChildRunSettings child;
    child.dpi = setting.dpi;
    child.themeActive = setting.themeActive;
    EXPECT_EQ(wine_test::RunTestsInChild(
                  L"FrmTestFontsTest.*:FrmTestLookTest.*:CommandButtonTest.*:*/"
                  L"CommandButtonFocusTest.*:FrmTestDesignTest.TheFormAndEveryControlAreAsWritten",
                  child),
              0u)
        << setting.dpi << " DPI, theme " << (setting.themeActive ? "on" : "off");
  }
}

}  // namespace
