#include "forms/Frame.h"

#include "forms/DisabledCaption.h"

namespace forms {
namespace {

// A group box; dialog navigation goes into its controls as into the form's own.
constexpr ControlWindowClass kFrameWindow{L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN,
                                          WS_EX_CONTROLPARENT, u"Caption"};

}  // namespace

std::shared_ptr<Frame> Frame::Create(ControlContainer& container, const FrameCreateArgs& args) {
  return Adopted(container, new Frame(container, args));
}

Frame::Frame(ControlContainer& container, const FrameCreateArgs& args)
    : Control(container, kFrameWindow, args.caption, args) {}

// The children's windows go first, while the frame's window still holds them.
Frame::~Frame() { children_.ReleaseAll(); }

LRESULT Frame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      if (lParam == 0) break;
      RouteCommand(wParam, lParam);
      return 0;
    case WM_NOTIFY:
      if (std::optional<LRESULT> answer = RouteNotify(lParam)) return *answer;
      break;
    case WM_ERASEBKGND: {
      // A group box paints only its border and caption; as a container it must also
      // paint what lies between its controls.
      RECT area;
      ::GetClientRect(Window(), &area);
      ::FillRect(reinterpret_cast<HDC>(wParam), &area, ::GetSysColorBrush(COLOR_BTNFACE));
      return 1;
    }
    case WM_PAINT:
    case WM_PRINTCLIENT:
      if (SystemEmbossesCaption(Window())) return PaintDisabled(message, wParam);
      break;
    case WM_ENABLE:
    case WM_UPDATEUISTATE: {
      // The classic group box repaints itself at once here, embossed, past WM_PAINT.
      const LRESULT result = CallSystemProc(message, wParam, lParam);
      if (SystemEmbossesCaption(Window())) ::InvalidateRect(Window(), nullptr, FALSE);
      return result;
    }
    case WM_CTLCOLORSTATIC:
    case WM_CTLCOLORBTN:
      // The controls inside are drawn as on the form: the scheme's text on the face.
      // Both colours are set, or a scheme whose face is dark gets the DC's black text.
      return ::DefWindowProcW(Window(), message, wParam, lParam);
    default:
      break;
  }
  return CallSystemProc(message, wParam, lParam);
}

LRESULT Frame::PaintDisabled(UINT message, WPARAM wParam) {
  PAINTSTRUCT paint{};
  HDC dc = message == WM_PAINT ? ::BeginPaint(Window(), &paint) : reinterpret_cast<HDC>(wParam);
  CallSystemProc(WM_PRINTCLIENT, reinterpret_cast<WPARAM>(dc), PRF_CLIENT);
  RedrawDisabledCaption(Window(), dc, CaptionLayout::GroupBox);
  if (message == WM_PAINT) ::EndPaint(Window(), &paint);
  return 0;
}

}  // namespace forms
