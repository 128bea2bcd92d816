// How the test form's texts come out: the heading is larger than the body text, at 96
// DPI here, and at 120 and 144 DPI in children of this program, since a process takes
// the display's resolution when it starts.
#include <gtest/gtest.h>

#include <cmath>
#include <optional>
#include <string>
#include <vector>

#include "ChildRun.h"
#include "TestSupport.h"
#include "app/shell/FrmTestWindow.h"

namespace {

constexpr int kStatusLabelId = 1008;  // lblStatus: 1000 + its tab index

std::string Utf8(const std::wstring& text) {
  return host::Utf8FromText(host::Text(text.begin(), text.end()));
}

// A window's font, selected into a screen device context while this lives.
class WindowFont {
 public:
  explicit WindowFont(HWND window) : dc_(::GetDC(nullptr)) {
    auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
    previous_ = ::SelectObject(dc_, font != nullptr ? font : ::GetStockObject(SYSTEM_FONT));
    ::GetTextMetricsW(dc_, &metrics_);
  }
  ~WindowFont() {
    ::SelectObject(dc_, previous_);
    ::ReleaseDC(nullptr, dc_);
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

 private:
  HDC dc_;
  HGDIOBJ previous_;
  TEXTMETRICW metrics_{};
};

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

// The fonts again, with the prefix at 120 and at 144 DPI.
TEST(FrmTestAtOtherDpis, TheFormKeepsItsDesignAndItsTextsFit) {
  for (int dpi : {120, 144}) {
    wine_test::ChildRunSettings settings;
    settings.dpi = dpi;
    EXPECT_EQ(wine_test::RunTestsInChild(L"FrmTestFontsTest.*", settings), 0u) << dpi << " DPI";
  }
}

}  // namespace
