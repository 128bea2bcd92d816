#include "host/win32/forms/CommandButton.h"

#include <string>

#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
#include "host/win32/WindowText.h"
#include "host/win32/forms/EventHandlers.h"

namespace host::win32::forms {
namespace {

// BS_MULTILINE tells what the drawing does: the caption wraps.
constexpr ControlWindowClass kCommandButtonWindow{
    L"BUTTON", BS_OWNERDRAW | BS_MULTILINE | WS_TABSTOP | WS_GROUP, 0, u"Caption"};

// Around the face: the dark frame of the default button. Inside the 3-D edge: a gap,
// then the focus rectangle, both a pixel wide.
constexpr int kDefaultFrame = 1;
constexpr int kFocusGap = 1;
constexpr int kFocusLine = 1;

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
  switch (message) {
    case WM_GETDLGCODE:
      // The focused button is the default one, as in a dialog: keyboard navigation
      // presses it on Enter.
      return DLGC_BUTTON | (::GetFocus() == Window() ? DLGC_DEFPUSHBUTTON : DLGC_UNDEFPUSHBUTTON);
    case BM_SETSTYLE:
      // Dialog navigation makes buttons default or plain through their style (Wine's
      // makes the button that Tab reaches a plain one, after it has the focus). This
      // button's look follows its focus, and another style would hand its drawing back
      // to the system.
      if (lParam != 0) ::InvalidateRect(Window(), nullptr, FALSE);
      return 0;
    case WM_LBUTTONDBLCLK:
      // The system reports a quick second click on a drawn button as a double click;
      // a command button has only Click, and the second press is one.
      message = WM_LBUTTONDOWN;
      break;
    default:
      break;
  }
  return CallSystemProc(message, wParam, lParam);
}

bool CommandButton::OnDrawItem(const DRAWITEMSTRUCT& item) {
  HDC dc = item.hDC;
  const bool focused = (item.itemState & ODS_FOCUS) != 0;
  const bool pushed = (item.itemState & ODS_SELECTED) != 0;
  RECT face = item.rcItem;
  if (focused) {
    ::FrameRect(dc, &face, ::GetSysColorBrush(COLOR_WINDOWFRAME));
    ::InflateRect(&face, -kDefaultFrame, -kDefaultFrame);
  }
  ::DrawFrameControl(dc, &face, DFC_BUTTON, DFCS_BUTTONPUSH | (pushed ? DFCS_PUSHED : 0));

  RECT focusRect = face;
  ::InflateRect(&focusRect, -(::GetSystemMetrics(SM_CXEDGE) + kFocusGap),
                -(::GetSystemMetrics(SM_CYEDGE) + kFocusGap));
  RECT room = focusRect;
  ::InflateRect(&room, -kFocusLine, -kFocusLine);
  DrawCaption(dc, room, pushed, (item.itemState & ODS_DISABLED) != 0);
  if (focused && (item.itemState & ODS_NOFOCUSRECT) == 0) ::DrawFocusRect(dc, &focusRect);
  return true;
}

void CommandButton::DrawCaption(HDC dc, const RECT& room, bool pushed, bool disabled) const {
  std::wstring caption = ToWide(ReadWindowText(Window()));
  auto font = reinterpret_cast<HFONT>(::SendMessageW(Window(), WM_GETFONT, 0, 0));
  // No font of its own (none set): the context's stays, as nothing can be selected.
  const SelectedObject selectedFont(dc, font);

  // Centred as a block of lines, each line centred.
  constexpr UINT kFormat = DT_CENTER | DT_WORDBREAK;
  RECT block = room;
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &block, kFormat | DT_CALCRECT);
  RECT place = room;
  place.top += ((room.bottom - room.top) - (block.bottom - block.top)) / 2;
  if (pushed) ::OffsetRect(&place, 1, 1);
  ::SetBkMode(dc, TRANSPARENT);
  ::SetTextColor(dc, ::GetSysColor(disabled ? COLOR_GRAYTEXT : COLOR_BTNTEXT));
  ::DrawTextW(dc, caption.c_str(), static_cast<int>(caption.size()), &place, kFormat);
}

}  // namespace host::win32::forms
