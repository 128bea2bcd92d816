#include "host/win32/forms/Frame.h"

namespace host::win32::forms {
namespace {

// A group box; dialog navigation goes into its controls as into the form's own.
constexpr ControlWindowClass kFrameWindow{L"BUTTON", BS_GROUPBOX | WS_CLIPCHILDREN,
                                          WS_EX_CONTROLPARENT};

}  // namespace

std::shared_ptr<Frame> Frame::Create(ControlContainer& container, const FrameCreateArgs& args) {
  std::shared_ptr<Frame> frame(new Frame(container, args));
  container.Adopt(frame);
  return frame;
}

Frame::Frame(ControlContainer& container, const FrameCreateArgs& args)
    : Control(container, kFrameWindow, args.caption, args) {}

// The children's windows go first, while the frame's window still holds them.
Frame::~Frame() { children_.ReleaseAll(); }

std::optional<Variant> Frame::GetKindProperty(const Text& name) {
  return GetWindowTextProperty(u"Caption", name);
}

bool Frame::SetKindProperty(const Text& name, const Variant& value) {
  return SetWindowTextProperty(u"Caption", name, value);
}

LRESULT Frame::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_COMMAND && lParam != 0) {
    RouteCommand(wParam, lParam);
    return 0;
  }
  return CallSystemProc(message, wParam, lParam);
}

}  // namespace host::win32::forms
