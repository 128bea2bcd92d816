#include "forms/CommandButton.h"

#include <uxtheme.h>
#include <vssym32.h>

#include <string>

#include "forms/EventHandlers.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
#include "host/win32/WindowText.h"

namespace forms {
namespace {

constexpr ControlWindowClass kCommandButtonWindow{
    L"BUTTON", BS_PUSHBUTTON | BS_MULTILINE | WS_TABSTOP | WS_GROUP, 0, u"Caption"};

// Centred, broken at words onto as many lines as the room needs.
constexpr UINT kCaptionFormat = DT_CENTER | DT_WORDBREAK;
// Without a theme the focus rectangle lies a pixel inside the 3-D edge (inside the
// default button's frame); with one, on the edge of the theme's content area. The
// caption stays inside the rectangle's line.
constexpr int kDefaultFrame = 1;
constexpr int kFocusGap = 1;
constexpr int kFocusLine = 1;

// The button's look for the state the system draws it in.
int ThemeState(const NMCUSTOMDRAW& draw, bool isDefault) {
  if ((draw.uItemState & CDIS_DISABLED) != 0) return PBS_DISABLED;
  if ((draw.uItemState & CDIS_SELECTED) != 0) return PBS_PRESSED;
  if ((draw.uItemState & CDIS_HOT) != 0) return PBS_HOT;
  if (isDefault || (draw.uItemState & CDIS_FOCUS) != 0) return PBS_DEFAULTED;
  return PBS_NORMAL;
}

RECT FocusRectangle(HTHEME theme, HDC dc, const NMCUSTOMDRAW& draw, bool isDefault) {
  RECT focus = draw.rc;
  if (theme != nullptr) {
    ::GetThemeBackgroundContentRect(theme, dc, BP_PUSHBUTTON, ThemeState(draw, isDefault), &draw.rc,
                                    &focus);
    return focus;
  }
  const int frame = isDefault ? kDefaultFrame : 0;
  ::InflateRect(&focus, -(frame + ::GetSystemMetrics(SM_CXEDGE) + kFocusGap),
                -(frame + ::GetSystemMetrics(SM_CYEDGE) + kFocusGap));
  return focus;
}

}  // namespace

std::shared_ptr<CommandButton> CommandButton::Create(ControlContainer& container,
                                                     CommandButtonCreateArgs args) {
  return Adopted(container, new CommandButton(container, std::move(args)));
}

CommandButton::CommandButton(ControlContainer& container, CommandButtonCreateArgs args)
    : Control(container, kCommandButtonWindow, args.caption, args),
      onClick_(std::move(args.onClick)) {}

void CommandButton::OnCommand(WORD notification) {
  if (notification == BN_CLICKED) RaiseEvent(onClick_);
}

LRESULT CommandButton::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  const LRESULT result = CallSystemProc(message, wParam, lParam);
  // The focused button is the default one, as in a dialog, whatever gave it the focus
  // (a click, Tab, code): Enter presses it. Dialog navigation keeps it so through the
  // form's DM_GETDEFID.
  if (message == WM_SETFOCUS) ShowAsDefault(true);
  if (message == WM_KILLFOCUS) ShowAsDefault(false);
  return result;
}

void CommandButton::ShowAsDefault(bool isDefault) {
  const LONG style = ::GetWindowLongW(Window(), GWL_STYLE);
  const LONG type = isDefault ? BS_DEFPUSHBUTTON : BS_PUSHBUTTON;
  if ((style & BS_TYPEMASK) == type) return;
  // The button's own style bits with only the kind changed.
  const WPARAM buttonStyle = LOWORD((style & ~BS_TYPEMASK) | type);
  ::SendMessageW(Window(), BM_SETSTYLE, buttonStyle, TRUE);
}

std::optional<LRESULT> CommandButton::OnNotify(const NMHDR& notification) {
  if (notification.code != NM_CUSTOMDRAW) return std::nullopt;
  const auto& draw = reinterpret_cast<const NMCUSTOMDRAW&>(notification);
  if (draw.dwDrawStage != CDDS_PREPAINT) return CDRF_DODEFAULT;
  // The face is drawn by now. CDRF_DOERASE would leave the system its focus rectangle,
  // but Wine's classic button then skips it when it last drew a blank caption.
  DrawCaptionAndFocus(draw);
  return CDRF_SKIPDEFAULT;
}

void CommandButton::DrawCaptionAndFocus(const NMCUSTOMDRAW& draw) const {
  HDC dc = draw.hdc;
  const host::win32::SavedDcState restored(dc);
  const std::wstring caption = host::win32::ToWide(host::win32::ReadWindowText(Window()));
  auto font = reinterpret_cast<HFONT>(::SendMessageW(Window(), WM_GETFONT, 0, 0));
  if (font != nullptr) ::SelectObject(dc, font);
  const bool isDefault = (::GetWindowLongW(Window(), GWL_STYLE) & BS_TYPEMASK) == BS_DEFPUSHBUTTON;
  HTHEME theme = ::GetWindowTheme(Window());
  const RECT focus = FocusRectangle(theme, dc, draw, isDefault);
  // A character's width of room on either side, whatever the DPI: a caption that only
  // just fits goes onto two lines rather than up to the rectangle's line. (The font
  // grows faster than the button between DPIs, since bitmap sizes come in steps.)
  TEXTMETRICW metrics{};
  ::GetTextMetricsW(dc, &metrics);
  RECT room = focus;
  ::InflateRect(&room, -(kFocusLine + metrics.tmAveCharWidth), -kFocusLine);

  // Centred as a block of lines, each line centred.
  const int length = static_cast<int>(caption.size());
  RECT block = room;
  ::DrawTextW(dc, caption.c_str(), length, &block, kCaptionFormat | DT_CALCRECT);
  RECT place = room;
  place.top += ((room.bottom - room.top) - (block.bottom - block.top)) / 2;
  ::SetBkMode(dc, TRANSPARENT);
  if (theme != nullptr) {
    ::DrawThemeText(theme, dc, BP_PUSHBUTTON, ThemeState(draw, isDefault), caption.c_str(), length,
                    kCaptionFormat, 0, &place);
  } else if ((draw.uItemState & CDIS_DISABLED) != 0) {
    // Not embossed in the 3-D colours as DrawState does: a high-contrast scheme makes
    // them the text's own, and disabled would look enabled.
    ::SetTextColor(dc, ::GetSysColor(COLOR_GRAYTEXT));
    ::DrawTextW(dc, caption.c_str(), length, &place, kCaptionFormat);
  } else {
    // The classic face moves its caption with it when pressed.
    if ((draw.uItemState & CDIS_SELECTED) != 0) ::OffsetRect(&place, 1, 1);
    ::SetTextColor(dc, ::GetSysColor(COLOR_BTNTEXT));
    ::DrawTextW(dc, caption.c_str(), length, &place, kCaptionFormat);
  }

  // Hidden while the user has not used the keyboard, where the system hides focus cues.
  const auto cues = static_cast<UINT>(::SendMessageW(Window(), WM_QUERYUISTATE, 0, 0));
  if ((draw.uItemState & CDIS_FOCUS) != 0 && (cues & UISF_HIDEFOCUS) == 0) {
    ::DrawFocusRect(dc, &focus);
  }
}

}  // namespace forms
