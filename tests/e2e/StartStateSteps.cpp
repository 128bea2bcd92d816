// The form as it opens, checked against the design table.
#include <cstdlib>

#include "Report.h"
#include "Steps.h"
#include "Waiting.h"
#include "WindowFinding.h"
#include "tests/win32support/Screen.h"

namespace e2e {
namespace {

// A twip is 1/1440 inch, so at 96 DPI one pixel is 15 twips.
constexpr int kTwipsPerInch = 1440;

// MulDiv multiplies in 64 bits and rounds to the nearest whole number. At 96 DPI 1200 twips give
// 80 pixels, and 100 twips (6.67) give 7.
int PixelsX(int twips) { return ::MulDiv(twips, win32_test::ScreenDpi(LOGPIXELSX), kTwipsPerInch); }
int PixelsY(int twips) { return ::MulDiv(twips, win32_test::ScreenDpi(LOGPIXELSY), kTwipsPerInch); }

// Rounding of twips to pixels may differ by one between two honest conversions.
bool NearlyEqual(int a, int b) { return std::abs(a - b) <= 1; }

// Writes position and size, not the four edges: left 10, top 20, right 90, bottom 45 becomes
// "(10,20 80x25)".
std::wstring RectText(const RECT& r) {
  return L"(" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
         std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L")";
}

std::wstring YesNo(bool value) { return value ? L"yes" : L"no"; }

// Compares one live control with its row in the design table. The messages carry the control's
// name and what was seen, since the same checks run for every row.
void CheckControl(const RunheldForm& form, const app::ControlDesign& design) {
  const std::wstring name = Wide(design.name);
  HWND control = form.Control(design.name);
  const std::wstring text = TextOf(control);
  Check(text == Wide(design.text),
        name + L" shows " + Quoted(text) + L", not " + Quoted(Wide(design.text)));
  Check(::IsWindowVisible(control) != FALSE, name + L" is not visible");
  const bool enabled = ::IsWindowEnabled(control) != FALSE;
  Check(enabled == design.enabled, name + L" enabled: " + YesNo(enabled));
  if (design.kind == app::ControlKind::OptionButton) {
    const bool checked = form.IsChecked(design.name);
    Check(checked == design.selected, name + L" selected: " + YesNo(checked));
  }
  // Window class names ignore case, so the comparison does too.
  if (design.kind == app::ControlKind::TextBox) {
    Check(::lstrcmpiW(ClassOf(control).c_str(), L"Edit") == 0, name + L" is no edit box");
  }
  // Measured from the parent's client area, so it doesn't matter where on the screen the form
  // opened.
  const RECT place = RectInParent(control);
  // Position and size are rounded separately and then added. At 96 DPI, left 100 and width 100
  // twips end at 7 + 7 = 14, while 200 twips converted at once would give 13.
  const RECT expected{PixelsX(design.left), PixelsY(design.top),
                      PixelsX(design.left) + PixelsX(design.width),
                      PixelsY(design.top) + PixelsY(design.height)};
  // Compares the width and height instead of the right and bottom edges, so a one-pixel difference
  // in position doesn't use up the tolerance for the size.
  Check(NearlyEqual(place.left, expected.left) && NearlyEqual(place.top, expected.top) &&
            NearlyEqual(place.right - place.left, expected.right - expected.left) &&
            NearlyEqual(place.bottom - place.top, expected.bottom - expected.top),
        name + L" is at " + RectText(place) + L", not " + RectText(expected));
  Say(name + L": " + Quoted(text) + L", enabled " + YesNo(enabled) + L", at " + RectText(place));
}

}  // namespace

// Needs StartProgram earlier in the scenario, because it reads the form from the session.
Step CheckStartState() {
  return [](Session& session) {
    const RunheldForm& form = session.Form();
    const LONG style = ::GetWindowLongW(form.Window(), GWL_STYLE);
    // WS_CAPTION is made of two bits, one of them WS_BORDER, so the whole mask is compared; a
    // plain non-zero test would accept a border without a title bar.
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU),
          L"the form has no title bar with a close box");
    Check(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), L"the form has a minimize or maximize box");
    Check(!(style & WS_THICKFRAME), L"the form's border can be dragged to resize it");
    // A client rectangle starts at 0,0, so right and bottom are its width and height.
    RECT client{};
    ::GetClientRect(form.Window(), &client);
    const int width = PixelsX(app::kFrmTestForm.clientWidth);
    const int height = PixelsY(app::kFrmTestForm.clientHeight);
    Check(NearlyEqual(client.right, width) && NearlyEqual(client.bottom, height),
          L"the form's client area is " + RectText(client) + L", not " + std::to_wstring(width) +
              L"x" + std::to_wstring(height));
    Say(L"client area " + std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom) +
        L" pixels at " + std::to_wstring(win32_test::ScreenDpi(LOGPIXELSX)) +
        L" DPI; fixed border, close box only");
    for (const app::ControlDesign& design : app::kFrmTestControls) CheckControl(form, design);
    HWND text1 = form.Control(u"Text1");
    // The focus is polled, as it may arrive a little after the form is found.
    WaitFor(L"the keyboard focus in Text1", [&] { return form.FocusedWindow() == text1; });
    Say(L"the keyboard focus is in Text1");
  };
}

}  // namespace e2e
