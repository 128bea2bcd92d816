// How the test form's texts come out: every caption fits the room its control leaves
// it, in the control's tightest state, and the heading is larger than the body text.
// Both at 96 DPI here, and at 120 and 144 DPI in children of this program, since a
// process takes the display's resolution when it starts.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "TestSupport.h"
#include "WindowKinds.h"
#include "app/shell/FrmTestWindow.h"
#include "host/win32/UniqueHandle.h"

namespace {

using wine_test::WindowKind;

// The caption of a command button has the inside of its focus rectangle: inside the
// default button's frame and the 3-D edge, a gap, then the rectangle's line.
constexpr int kDefaultFrame = 1;
constexpr int kFocusGap = 1;
constexpr int kFocusLine = 1;
// An option button's caption starts this far after the check glyph, with the focus
// rectangle's line around it (measured under Wine at 96, 120 and 144 DPI: the text
// starts SM_CXMENUCHECK + 5 pixels in).
constexpr int kGlyphGap = 4;
// A frame's caption starts at most this far in from the frame's left side (9 to 10
// pixels under Wine), and must end as far before its right side.
constexpr int kFrameCaptionIndent = 10;

constexpr int kStatusLabelId = 1008;  // lblStatus: 1000 + its tab index

std::string Utf8(const std::wstring& text) {
  return host::Utf8FromText(host::Text(text.begin(), text.end()));
}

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

// Where a command button's caption must lie: inside the focus rectangle of the focused,
// hence also default, button, the tightest of its states.
RECT CommandButtonRoom(HWND window) {
  RECT room{};
  ::GetClientRect(window, &room);
  ::InflateRect(&room, -(kDefaultFrame + ::GetSystemMetrics(SM_CXEDGE) + kFocusGap + kFocusLine),
                -(kDefaultFrame + ::GetSystemMetrics(SM_CYEDGE) + kFocusGap + kFocusLine));
  return room;
}

testing::AssertionResult CaptionFits(HWND window) {
  const std::wstring caption = wine_test::WindowTextOf(window);
  WindowFont font(window);
  RECT client{};
  ::GetClientRect(window, &client);
  switch (wine_test::KindOfWindow(window)) {
    case WindowKind::CommandButton: {
      const RECT room = CommandButtonRoom(window);
      const SIZE size{room.right - room.left, room.bottom - room.top};
      const bool wraps = (::GetWindowLongW(window, GWL_STYLE) & BS_MULTILINE) != 0;
      return Within(caption, wraps ? font.Wrapped(caption, size.cx) : font.Line(caption), size);
    }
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
    case WindowKind::Other:
      break;
  }
  return testing::AssertionFailure() << "a window of no known kind";
}

// The pixels of a drawing of `width` x `height`, while it lives; its device context
// draws into them.
class Pixels {
 public:
  Pixels(int width, int height)
      : width_(width), bitmap_(TopDownBitmap(dc_.get(), width, height, bits_)) {
    RECT all{0, 0, width, height};
    ::FillRect(dc_.get(), &all, static_cast<HBRUSH>(::GetStockObject(WHITE_BRUSH)));
  }
  Pixels(const Pixels&) = delete;
  Pixels& operator=(const Pixels&) = delete;

  HDC Dc() const { return dc_.get(); }
  DWORD At(int x, int y) const {
    ::GdiFlush();
    return static_cast<const DWORD*>(bits_)[y * width_ + x];
  }

 private:
  // 32 bits a pixel, top row first, its pixels at `bits`.
  static HBITMAP TopDownBitmap(HDC dc, int width, int height, void*& bits) {
    BITMAPINFO format{};
    format.bmiHeader.biSize = sizeof(format.bmiHeader);
    format.bmiHeader.biWidth = width;
    format.bmiHeader.biHeight = -height;
    format.bmiHeader.biPlanes = 1;
    format.bmiHeader.biBitCount = 32;
    return ::CreateDIBSection(dc, &format, DIB_RGB_COLORS, &bits, nullptr, 0);
  }

  int width_;
  void* bits_ = nullptr;
  const host::win32::UniqueDc dc_{::CreateCompatibleDC(nullptr)};
  const host::win32::UniqueBitmap bitmap_;
  const host::win32::SelectedObject selected_{dc_.get(), bitmap_.get()};
};

// What the window paints of its client area, as the system has it paint for printing.
std::vector<DWORD> Painted(HWND window) {
  RECT client{};
  ::GetClientRect(window, &client);
  Pixels pixels(client.right, client.bottom);
  ::SendMessageW(window, WM_PRINTCLIENT, reinterpret_cast<WPARAM>(pixels.Dc()),
                 PRF_CLIENT | PRF_ERASEBKGND);
  std::vector<DWORD> painted;
  for (int y = 0; y < client.bottom; ++y) {
    for (int x = 0; x < client.right; ++x) painted.push_back(pixels.At(x, y));
  }
  return painted;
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

void AllControls(HWND container, std::vector<HWND>& windows) {
  for (HWND child = ::GetWindow(container, GW_CHILD); child != nullptr;
       child = ::GetWindow(child, GW_HWNDNEXT)) {
    windows.push_back(child);
    AllControls(child, windows);
  }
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
    window_.emplace();
    window_->Show();
    AllControls(window_->FormWindow(), controls_);
    ASSERT_FALSE(controls_.empty());
  }

  std::optional<app::shell::FrmTestWindow> window_;
  std::vector<HWND> controls_;
};

TEST_F(FrmTestFontsTest, EveryCaptionFitsItsControl) {
  for (HWND control : controls_) EXPECT_TRUE(CaptionFits(control));
}

// What the user sees: the button painted with its caption and without, focused; every
// pixel where the two differ lies inside the focus rectangle, and there are as many as
// the whole caption inks.
TEST_F(FrmTestFontsTest, AFocusedCommandButtonShowsAllOfItsCaptionInsideItsFocusRectangle) {
  int buttons = 0;
  for (HWND control : controls_) {
    if (wine_test::KindOfWindow(control) != WindowKind::CommandButton) continue;
    ++buttons;
    const std::wstring caption = wine_test::WindowTextOf(control);
    SCOPED_TRACE(Utf8(caption));
    ::SetFocus(control);
    ASSERT_EQ(::GetFocus(), control);
    const std::vector<DWORD> withCaption = Painted(control);
    ::SetWindowTextW(control, L"");
    const std::vector<DWORD> without = Painted(control);
    ::SetWindowTextW(control, caption.c_str());

    RECT client{};
    ::GetClientRect(control, &client);
    const RECT room = CommandButtonRoom(control);
    int shown = 0;
    int outside = 0;
    for (int y = 0; y < client.bottom; ++y) {
      for (int x = 0; x < client.right; ++x) {
        const std::size_t at = static_cast<std::size_t>(y) * client.right + x;
        if (withCaption[at] == without[at]) continue;
        ++shown;
        outside += !::PtInRect(&room, POINT{x, y});
      }
    }
    EXPECT_EQ(shown, InkOf(control, caption));
    EXPECT_EQ(outside, 0);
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

// The layout, the fits and the fonts again, with the prefix at 120 and at 144 DPI.
TEST(FrmTestAtOtherDpis, TheFormKeepsItsDesignAndItsTextsFit) {
  for (int dpi : {120, 144}) {
    wine_test::ChildRunSettings settings;
    settings.dpi = dpi;
    EXPECT_EQ(
        wine_test::RunTestsInChild(
            L"FrmTestFontsTest.*:FrmTestDesignTest.TheFormAndEveryControlAreAsWritten", settings),
        0u)
        << dpi << " DPI";
  }
}

}  // namespace
