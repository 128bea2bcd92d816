// The test form in the colours a user chooses: high contrast black and white, a dark
// scheme, each with the theme on and off, at 96 to 192 DPI. Every caption, enabled or
// disabled, must stand out from what lies behind it and stay clear of its control's
// edges; a command button's caption clear of its focus rectangle too. Run in children of
// this program (FrmTestInEveryScheme), each of which puts the scheme on itself.
#include <gtest/gtest.h>
#include <windows.h>
// Needs windows.h first.
#include <uxtheme.h>

#include <algorithm>
#include <cmath>
#include <iostream>
#include <map>
#include <optional>
#include <sstream>
#include <string>
#include <vector>

#include "app/shell/frmTestWindow.h"
#include "host/ScopeExit.h"
#include "host/win32/UniqueHandle.h"
#include "tests/win32support/Screenshot.h"
#include "tests/win32support/Utf8.h"
#include "tests/wine/ChildRun.h"
#include "tests/wine/Painting.h"
#include "tests/wine/WindowKinds.h"
#include "tests/wine/WineFixture.h"

namespace {

using wine_test::WindowKind;

struct SchemeColour {
  int element;
  COLORREF colour;
};

struct ColourScheme {
  const wchar_t* name;
  std::vector<SchemeColour> colours;
};

// The elements the form's windows draw with, in the schemes Windows offers (its classic
// High Contrast Black and White) and a dark one of a user's own.
const ColourScheme kSchemes[] = {
    {L"high-contrast-black",
     {{COLOR_WINDOW, RGB(0, 0, 0)},
      {COLOR_WINDOWTEXT, RGB(255, 255, 255)},
      {COLOR_BTNFACE, RGB(0, 0, 0)},
      {COLOR_BTNTEXT, RGB(255, 255, 255)},
      {COLOR_GRAYTEXT, RGB(0, 255, 0)},
      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(255, 255, 255)},
      {COLOR_3DDKSHADOW, RGB(255, 255, 255)},
      {COLOR_3DLIGHT, RGB(255, 255, 255)},
      {COLOR_HIGHLIGHT, RGB(128, 0, 128)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_WINDOWFRAME, RGB(255, 255, 255)}}},
    {L"high-contrast-white",
     {{COLOR_WINDOW, RGB(255, 255, 255)},
      {COLOR_WINDOWTEXT, RGB(0, 0, 0)},
      {COLOR_BTNFACE, RGB(255, 255, 255)},
      {COLOR_BTNTEXT, RGB(0, 0, 0)},
      {COLOR_GRAYTEXT, RGB(0, 128, 0)},
      {COLOR_BTNSHADOW, RGB(128, 128, 128)},
      {COLOR_BTNHIGHLIGHT, RGB(0, 0, 0)},
      {COLOR_3DDKSHADOW, RGB(0, 0, 0)},
      {COLOR_3DLIGHT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHT, RGB(0, 0, 0)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_WINDOWFRAME, RGB(0, 0, 0)}}},
    {L"dark",
     {{COLOR_WINDOW, RGB(30, 30, 30)},
      {COLOR_WINDOWTEXT, RGB(240, 240, 240)},
      {COLOR_BTNFACE, RGB(45, 45, 48)},
      {COLOR_BTNTEXT, RGB(240, 240, 240)},
      {COLOR_GRAYTEXT, RGB(150, 150, 150)},
      {COLOR_BTNSHADOW, RGB(150, 150, 150)},
      {COLOR_BTNHIGHLIGHT, RGB(210, 210, 210)},
      {COLOR_3DDKSHADOW, RGB(10, 10, 10)},
      {COLOR_3DLIGHT, RGB(90, 90, 90)},
      {COLOR_HIGHLIGHT, RGB(0, 90, 160)},
      {COLOR_HIGHLIGHTTEXT, RGB(255, 255, 255)},
      {COLOR_WINDOWFRAME, RGB(200, 200, 200)}}},
};

// WCAG's contrast for text (AA); a disabled caption is dimmed on purpose, as the system
// dims it in every scheme (classic grey on grey is about 2.3), but must still show.
constexpr double kEnabledContrast = 4.5;
constexpr double kDisabledContrast = 2.0;
// A command button's caption keeps this much room inside its focus rectangle at 96 DPI,
// and as much again, scaled, at every other.
constexpr int kFocusMargin96 = 4;

using win32_test::Utf8;

const ColourScheme* SchemeNamed(const std::wstring& name) {
  for (const ColourScheme& scheme : kSchemes) {
    if (name == scheme.name) return &scheme;
  }
  return nullptr;
}

// The scheme on this process's windows (the system's colours change for the whole
// session, so the ones before are put back when this ends).
class ScopedScheme {
 public:
  explicit ScopedScheme(const ColourScheme& scheme) {
    for (const SchemeColour& c : scheme.colours) {
      elements_.push_back(c.element);
      wanted_.push_back(c.colour);
      before_.push_back(::GetSysColor(c.element));
    }
    set_ = Apply(wanted_);
  }
  ~ScopedScheme() {
    if (set_) Apply(before_);
  }
  ScopedScheme(const ScopedScheme&) = delete;
  ScopedScheme& operator=(const ScopedScheme&) = delete;

  // Every element has the scheme's colour now.
  bool Took() const {
    for (std::size_t i = 0; i < elements_.size(); ++i) {
      if (::GetSysColor(elements_[i]) != wanted_[i]) return false;
    }
    return set_;
  }

 private:
  bool Apply(const std::vector<COLORREF>& colours) {
    return ::SetSysColors(static_cast<int>(elements_.size()), elements_.data(), colours.data()) !=
           FALSE;
  }

  std::vector<int> elements_;
  std::vector<COLORREF> wanted_;
  std::vector<COLORREF> before_;
  bool set_ = false;
};

// 0x00RRGGBB, as the paintings hold it.
double Luminance(DWORD rgb) {
  auto channel = [](DWORD value) {
    const double c = static_cast<double>(value & 0xFF) / 255.0;
    return c <= 0.03928 ? c / 12.92 : std::pow((c + 0.055) / 1.055, 2.4);
  };
  return 0.2126 * channel(rgb >> 16) + 0.7152 * channel(rgb >> 8) + 0.0722 * channel(rgb);
}

double Contrast(DWORD one, DWORD other) {
  const double a = Luminance(one) + 0.05;
  const double b = Luminance(other) + 0.05;
  return a > b ? a / b : b / a;
}

// What a caption puts on the screen: the pixels its text changes, the colour most of
// the text's area has (what lies behind it), and how far the ink's best pixel stands
// out from that. A line that the caption interrupts (a frame's) changes pixels to the
// background's colour: those are no ink.
struct CaptionInk {
  std::vector<POINT> pixels;
  RECT bounds{};
  double contrast = 1.0;
  DWORD background = 0;
};

CaptionInk InkOf(HWND window, const std::vector<DWORD>& blank, const std::vector<DWORD>& painted) {
  RECT client{};
  ::GetClientRect(window, &client);
  wine_test::Difference changed = wine_test::Differing(window, blank, painted);
  // An option button's check glyph is not its caption, though the theme at 96 DPI
  // paints it otherwise once the caption has gone.
  if (wine_test::KindOfWindow(window) == WindowKind::OptionButton) {
    const LONG glyph = ::GetSystemMetrics(SM_CXMENUCHECK);
    std::erase_if(changed.pixels, [glyph](const POINT& p) { return p.x < glyph; });
    changed.bounds.left = (std::max)(changed.bounds.left, glyph);
  }
  CaptionInk ink;
  if (changed.pixels.empty()) return ink;
  std::map<DWORD, int> counts;
  for (LONG y = changed.bounds.top; y < changed.bounds.bottom; ++y) {
    for (LONG x = changed.bounds.left; x < changed.bounds.right; ++x) {
      ++counts[painted[static_cast<std::size_t>(y) * client.right + x]];
    }
  }
  const DWORD background =
      std::max_element(counts.begin(), counts.end(), [](const auto& a, const auto& b) {
        return a.second < b.second;
      })->first;
  ink.background = background;
  for (const POINT& p : changed.pixels) {
    const DWORD colour = painted[static_cast<std::size_t>(p.y) * client.right + p.x];
    if (colour == background) continue;
    if (ink.pixels.empty()) ink.bounds = {p.x, p.y, p.x + 1, p.y + 1};
    ink.bounds.left = (std::min)(ink.bounds.left, p.x);
    ink.bounds.top = (std::min)(ink.bounds.top, p.y);
    ink.bounds.right = (std::max)(ink.bounds.right, p.x + 1);
    ink.bounds.bottom = (std::max)(ink.bounds.bottom, p.y + 1);
    ink.pixels.push_back(p);
    ink.contrast = (std::max)(ink.contrast, Contrast(colour, background));
  }
  return ink;
}

// The window painted with its text and without.
CaptionInk CaptionInkOf(HWND window) {
  const std::wstring text = wine_test::WindowTextOf(window);
  const std::vector<DWORD> painted = wine_test::Painted(window);
  ::SetWindowTextW(window, L"");
  const std::vector<DWORD> blank = wine_test::Painted(window);
  ::SetWindowTextW(window, text.c_str());
  return InkOf(window, blank, painted);
}

testing::AssertionResult StandsOut(const CaptionInk& ink, bool enabled) {
  const double needed = enabled ? kEnabledContrast : kDisabledContrast;
  if (ink.pixels.empty()) return testing::AssertionFailure() << "no ink: the caption is not seen";
  if (ink.contrast >= needed) return testing::AssertionSuccess();
  return testing::AssertionFailure() << "the ink stands out " << ink.contrast << ":1 from its "
                                     << "background, below " << needed << ":1";
}

// No ink on the control's outermost pixels, where a caption would be cut off; a label's
// and a text box's text starts at their top-left corner.
testing::AssertionResult ClearOfTheEdges(HWND window, const CaptionInk& ink) {
  RECT client{};
  ::GetClientRect(window, &client);
  const WindowKind kind = wine_test::KindOfWindow(window);
  const bool startsAtTheLeft = kind == WindowKind::Label || kind == WindowKind::TextBox;
  const bool clear = (startsAtTheLeft || (ink.bounds.left > 0 && ink.bounds.top > 0)) &&
                     ink.bounds.right < client.right && ink.bounds.bottom < client.bottom;
  if (clear) return testing::AssertionSuccess();
  return testing::AssertionFailure()
         << "the ink (" << ink.bounds.left << ", " << ink.bounds.top << ") to (" << ink.bounds.right
         << ", " << ink.bounds.bottom << ") touches the edge of " << client.right << " x "
         << client.bottom;
}

// 0x00RRGGBB, as the paintings hold it, of a system colour.
DWORD PaintedColour(int element) {
  const COLORREF colour = ::GetSysColor(element);
  return (static_cast<DWORD>(GetRValue(colour)) << 16) |
         (static_cast<DWORD>(GetGValue(colour)) << 8) | GetBValue(colour);
}

// The ink's pixels in the colour given, in a blend of it and the background (a font
// smoothed at a high DPI), and in any other.
struct InkColours {
  int inColour = 0;
  int blended = 0;
  int otherwise = 0;
};

InkColours CountInk(HWND window, const CaptionInk& ink, DWORD colour) {
  RECT client{};
  ::GetClientRect(window, &client);
  const std::vector<DWORD> painted = wine_test::Painted(window);
  auto between = [&](DWORD value, int shift) {
    const DWORD a = (colour >> shift) & 0xFF;
    const DWORD b = (ink.background >> shift) & 0xFF;
    const DWORD v = (value >> shift) & 0xFF;
    return v >= (std::min)(a, b) && v <= (std::max)(a, b);
  };
  InkColours counts;
  for (const POINT& p : ink.pixels) {
    const DWORD value = painted[static_cast<std::size_t>(p.y) * client.right + p.x];
    if (value == colour) {
      ++counts.inColour;
    } else if (between(value, 16) && between(value, 8) && between(value, 0)) {
      ++counts.blended;
    } else {
      ++counts.otherwise;
    }
  }
  return counts;
}

std::string Bounds(const CaptionInk& ink) {
  std::ostringstream text;
  text << "(" << ink.bounds.left << ", " << ink.bounds.top << ") to (" << ink.bounds.right << ", "
       << ink.bounds.bottom << ")";
  return text.str();
}

bool SamePixels(const std::vector<POINT>& one, const std::vector<POINT>& other) {
  return std::equal(one.begin(), one.end(), other.begin(), other.end(),
                    [](const POINT& a, const POINT& b) { return a.x == b.x && a.y == b.y; });
}

// A control of the same class, style, text, font and size in a plain window of the
// system's, beside ours, for telling Wine's own drawing from ours.
class PlainTwin {
 public:
  explicit PlainTwin(HWND ours) {
    RECT client{};
    ::GetClientRect(ours, &client);
    wchar_t className[32] = {};
    ::GetClassNameW(ours, className, 32);
    const std::wstring text = wine_test::WindowTextOf(ours);
    const auto style = static_cast<DWORD>(::GetWindowLongW(ours, GWL_STYLE)) &
                       ~static_cast<DWORD>(WS_TABSTOP | WS_GROUP);
    parent_.reset(::CreateWindowExW(0, L"#32770", L"Plain", WS_POPUP | WS_VISIBLE, 0, 0,
                                    client.right + 20, client.bottom + 20, nullptr, nullptr,
                                    nullptr, nullptr));
    control_ = ::CreateWindowExW(0, className, text.c_str(), style | WS_CHILD, 10, 10, client.right,
                                 client.bottom, parent_.get(), nullptr, nullptr, nullptr);
    ::SendMessageW(control_, WM_SETFONT, ::SendMessageW(ours, WM_GETFONT, 0, 0), FALSE);
  }
  HWND Control() const { return control_; }

 private:
  host::win32::UniqueWindow parent_;
  HWND control_ = nullptr;
};

// Enabled as the user sees it: its own state and every container's.
bool ShownEnabled(HWND window) {
  for (HWND w = window; w != nullptr && (::GetWindowLongW(w, GWL_STYLE) & WS_CHILD) != 0;
       w = ::GetParent(w)) {
    if (::IsWindowEnabled(w) == FALSE) return false;
  }
  return true;
}

class FrmTestColoursTest : public testing::Test {
 protected:
  void SetUp() override {
    // Here the prefix's own colours; a child takes the scheme its parent names.
    const std::wstring name = wine_test::ColourSchemeSetByParent();
    const ColourScheme* scheme = SchemeNamed(name);
    ASSERT_TRUE(name.empty() || scheme != nullptr) << Utf8(name);
    if (int dpi = wine_test::DpiSetByParent()) {
      ASSERT_EQ(wine_test::ScreenDpi(), dpi) << "the DPI set for this run did not take";
    }
    if (std::optional<bool> themed = wine_test::ThemeSetByParent()) {
      ASSERT_EQ(::IsThemeActive() != FALSE, *themed) << "the theme set for this run did not take";
    }
    themed_ = ::IsThemeActive() != FALSE;
    if (scheme != nullptr) {
      scheme_.emplace(*scheme);
      ASSERT_TRUE(scheme_->Took()) << "the scheme's colours did not take";
    }
    window_.emplace();
    window_->Show();
    wine_test::AllControls(window_->FormWindow(), controls_);
    ASSERT_FALSE(controls_.empty());
    SaveWhatTheUserSees(name.empty() ? L"prefix" : name);
  }

  // For a look by eye (docs/ keeps some): with RUNHELD_TEST_SHOTS naming a folder, the
  // form as the screen shows it (all of it on a screen large enough), as
  // form-<scheme>-<dpi>-theme-<on|off>.bmp there.
  void SaveWhatTheUserSees(const std::wstring& scheme) const {
    wchar_t folder[MAX_PATH] = {};
    const DWORD length = ::GetEnvironmentVariableW(L"RUNHELD_TEST_SHOTS", folder, MAX_PATH);
    if (length == 0 || length >= MAX_PATH) return;
    ::UpdateWindow(window_->FormWindow());
    const std::wstring path = std::wstring(folder) + L"\\form-" + scheme + L"-" +
                              std::to_wstring(wine_test::ScreenDpi()) + L"-theme-" +
                              (themed_ ? L"on" : L"off") + L".bmp";
    EXPECT_TRUE(win32_test::SaveScreenshot(win32_test::AreaAround({window_->FormWindow()}), path))
        << Utf8(path);
  }

  bool themed_ = false;
  std::optional<ScopedScheme> scheme_;
  std::optional<app::shell::frmTestWindow> window_;
  std::vector<HWND> controls_;
};

TEST_F(FrmTestColoursTest, EveryCaptionStandsOutFromItsBackgroundClearOfItsControlsEdges) {
  int checked = 0;
  for (HWND control : controls_) {
    const std::wstring caption = wine_test::WindowTextOf(control);
    if (caption.empty()) continue;
    SCOPED_TRACE(Utf8(caption));
    ++checked;
    const bool enabled = ShownEnabled(control);
    const CaptionInk ink = CaptionInkOf(control);
    testing::AssertionResult seen = StandsOut(ink, enabled);
    if (!seen && themed_) {
      // Wine's theme draws some captions in its own colours, whatever the scheme: a
      // plain control of the system's shows whether the fault is Wine's or ours.
      PlainTwin twin(control);
      if (!StandsOut(CaptionInkOf(twin.Control()), enabled)) {
        std::cout << "[ WINE     ] " << Utf8(caption)
                  << ": Wine's theme draws this kind's caption in its own colours, a plain "
                     "control of the system's too ("
                  << seen.message() << ")\n";
        continue;
      }
    }
    EXPECT_TRUE(seen) << (enabled ? "enabled" : "disabled");
    if (!ink.pixels.empty()) {
      EXPECT_TRUE(ClearOfTheEdges(control, ink));
    }
  }
  EXPECT_GE(checked, 9);
}

TEST_F(FrmTestColoursTest, ACommandButtonsCaptionKeepsItsMarginInsideTheFocusRectangle) {
  const int margin = ::MulDiv(kFocusMargin96, wine_test::ScreenDpi(), 96);
  int buttons = 0;
  for (HWND control : controls_) {
    if (wine_test::KindOfWindow(control) != WindowKind::CommandButton) continue;
    ++buttons;
    SCOPED_TRACE(Utf8(wine_test::WindowTextOf(control)));
    const wine_test::FocusedButtonPaint paint =
        wine_test::PaintFocusedButton(control, window_->FormWindow());
    ASSERT_FALSE(paint.focusRectangle.pixels.empty()) << "no focus rectangle";
    const CaptionInk ink = InkOf(control, paint.blank, paint.asDefault);
    EXPECT_TRUE(StandsOut(ink, true));
    if (ink.pixels.empty()) continue;
    const RECT& focus = paint.focusRectangle.bounds;
    const RECT& text = ink.bounds;
    std::ostringstream where;
    where << "caption (" << text.left << ", " << text.top << ") to (" << text.right << ", "
          << text.bottom << "), focus rectangle (" << focus.left << ", " << focus.top << ") to ("
          << focus.right << ", " << focus.bottom << "), margin " << margin << " px";
    // Between the rectangle's line and the ink, on every side.
    EXPECT_GE(text.left - (focus.left + 1), margin) << where.str();
    EXPECT_GE((focus.right - 1) - text.right, margin) << where.str();
    EXPECT_GE(text.top - (focus.top + 1), margin) << where.str();
    EXPECT_GE((focus.bottom - 1) - text.bottom, margin) << where.str();
  }
  EXPECT_EQ(buttons, 2);
}

// Without a theme the system draws a disabled caption in the scheme's disabled-text
// colour, where the enabled one would be: not embossed in the 3-D colours, which a
// high-contrast scheme makes the same as the text's. (The theme draws its own.)
TEST_F(FrmTestColoursTest, ADisabledCaptionIsInTheDisabledTextColourWhereTheEnabledOneIs) {
  if (themed_) GTEST_SKIP() << "the theme draws disabled captions in its own colours";
  const DWORD grayText = PaintedColour(COLOR_GRAYTEXT);
  int checked = 0;
  for (HWND control : controls_) {
    const std::wstring caption = wine_test::WindowTextOf(control);
    const WindowKind kind = wine_test::KindOfWindow(control);
    // The form keeps its command buttons enabled: disabled here for the look.
    const bool disabledHere =
        kind == WindowKind::CommandButton && ::IsWindowEnabled(control) != FALSE;
    if (caption.empty() || (::IsWindowEnabled(control) != FALSE && !disabledHere)) continue;
    SCOPED_TRACE(Utf8(caption));
    ++checked;
    if (disabledHere) ::EnableWindow(control, FALSE);
    const host::ScopeExit putBack([&] { ::EnableWindow(control, disabledHere ? TRUE : FALSE); });
    const CaptionInk disabled = CaptionInkOf(control);
    const InkColours disabledColours = CountInk(control, disabled, grayText);
    EXPECT_GT(disabledColours.inColour, 0) << "no ink in the disabled-text colour";
    // At a high DPI the smoothing's edge may be most of a small caption's ink, but its
    // core is in the colour.
    EXPECT_GE(disabledColours.inColour * 3, disabledColours.blended)
        << disabledColours.inColour << " pixels in the colour, " << disabledColours.blended
        << " blended";
    EXPECT_EQ(disabledColours.otherwise, 0) << "ink in other colours than the disabled text's";

    ::EnableWindow(control, TRUE);
    const CaptionInk enabled = CaptionInkOf(control);
    const InkColours enabledColours = CountInk(control, enabled, grayText);
    ::EnableWindow(control, FALSE);
    EXPECT_EQ(enabledColours.inColour, 0) << "the enabled caption is in the disabled-text colour";
    // The same text in the same place, cut off and underlined the same. (A frame's line
    // crosses its caption and hides what ink has the line's colour, which differs
    // between the two.)
    if (kind == WindowKind::Frame) continue;
    EXPECT_TRUE(SamePixels(disabled.pixels, enabled.pixels))
        << disabled.pixels.size() << " pixels of ink disabled, in " << Bounds(disabled) << "; "
        << enabled.pixels.size() << " enabled, in " << Bounds(enabled);
  }
  // The frame of ways to pass, its two option buttons and the two command buttons.
  EXPECT_EQ(checked, 5);
}

// Each scheme with the theme on and off, at each DPI, in a child of its own; this
// process keeps the rig's colours, 96 DPI and theme.
TEST(FrmTestInEveryScheme, EveryCaptionIsReadable) {
  for (const ColourScheme& scheme : kSchemes) {
    for (int dpi : {96, 120, 144, 192}) {
      for (bool themeActive : {true, false}) {
        wine_test::ChildRunSettings child;
        child.dpi = dpi;
        child.themeActive = themeActive;
        child.colourScheme = scheme.name;
        // A themed child would only skip the disabled captions, and its skip would mark
        // this whole test skipped.
        const wchar_t* filter = themeActive
                                    ? L"FrmTestColoursTest.*:-FrmTestColoursTest.ADisabledCaption*"
                                    : L"FrmTestColoursTest.*";
        EXPECT_EQ(wine_test::RunTestsInChild(filter, child), 0u)
            << Utf8(scheme.name) << ", " << dpi << " DPI, theme " << (themeActive ? "on" : "off");
      }
    }
  }
}

}  // namespace
