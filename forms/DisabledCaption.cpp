#include "forms/DisabledCaption.h"

#include <uxtheme.h>

#include <string>

#include "forms/Twips.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
#include "host/win32/WindowText.h"

namespace forms {
namespace {

// As the system's classic group box: the caption on the top edge, a margin of 7 pixels
// and one more from the left.
constexpr int kGroupBoxCaptionLeft = 8;
// As its classic option button: the glyph 12 pixels at 96 DPI and one, then half a
// digit's width and one pixel before the text.
constexpr int kGlyph96 = 12;

UINT CaptionFormat(HWND window) {
  UINT format = DT_SINGLELINE | DT_LEFT | DT_NOCLIP;
  // Underlines as the enabled caption shows them: hidden until the keyboard is used,
  // where the system hides them.
  const auto uiState = static_cast<DWORD>(::SendMessageW(window, WM_QUERYUISTATE, 0, 0));
  if ((uiState & UISF_HIDEACCEL) != 0) format |= DT_HIDEPREFIX;
  return format;
}

// Where the system puts the caption's text, with the control's font in `dc`.
RECT CaptionPlace(HWND window, HDC dc, const std::wstring& caption, UINT format,
                  CaptionLayout layout) {
  RECT client{};
  ::GetClientRect(window, &client);
  RECT text{};
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &text, format | DT_CALCRECT);
  const LONG width = text.right - text.left;
  const LONG height = text.bottom - text.top;
  RECT place{};
  if (layout == CaptionLayout::GroupBox) {
    place.left = kGroupBoxCaptionLeft;
    place.top = 0;
  } else {
    int digit = 0;
    ::GetCharWidthW(dc, L'0', L'0', &digit);
    place.left = kGlyph96 * ScreenDpiY() / 96 + 1 + digit / 2 + 1;
    place.top = (client.bottom - height) / 2;
  }
  place.right = place.left + width;
  place.bottom = place.top + height;
  return place;
}

}  // namespace

bool SystemEmbossesCaption(HWND window) {
  return ::IsWindowEnabled(window) == FALSE && ::GetWindowTheme(window) == nullptr;
}

void RedrawDisabledCaption(HWND window, HDC dc, CaptionLayout layout) {
  const std::wstring caption = host::win32::ToWide(host::win32::ReadWindowText(window));
  if (caption.empty()) return;
  const host::win32::SavedDcState restored(dc);
  RECT client{};
  ::GetClientRect(window, &client);
  ::IntersectClipRect(dc, client.left, client.top, client.right, client.bottom);
  auto font = reinterpret_cast<HFONT>(::SendMessageW(window, WM_GETFONT, 0, 0));
  if (font != nullptr) ::SelectObject(dc, font);

  HWND container = ::GetParent(window);
  auto background = reinterpret_cast<HBRUSH>(::SendMessageW(container, WM_CTLCOLORSTATIC,
                                                            reinterpret_cast<WPARAM>(dc),
                                                            reinterpret_cast<LPARAM>(window)));
  if (background == nullptr) background = ::GetSysColorBrush(COLOR_BTNFACE);

  const UINT format = CaptionFormat(window);
  RECT place = CaptionPlace(window, dc, caption, format, layout);
  // The emboss's light copy lies a pixel right of and below the text.
  RECT embossed = place;
  ++embossed.right;
  ++embossed.bottom;
  ::FillRect(dc, &embossed, background);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &place, format);
}

}  // namespace forms
