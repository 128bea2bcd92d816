#include "host/win32/WindowControl.h"

#include <windows.h>

#include <memory>

#include "host/RuntimeError.h"
#include "host/win32/WindowText.h"

namespace host::win32 {
namespace {

HWND RequireWindow(HWND window) {
  if (!::IsWindow(window)) throw StandardRuntimeError(run_error::kObjectUnloaded);
  return window;
}

bool IsChildWindow(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; }

// The top-level window that holds a WindowControl, playing the form: it is what the
// enhanced unit climbs to for the window handle of the control's form.
class TopLevelWindow final : public Object {
 public:
  explicit TopLevelWindow(HWND window) : window_(window) {}

  Text TypeName() const override { return u"Form"; }
  bool IsControl() const override { return false; }

  Variant GetProperty(const Text& name) override {
    HWND window = RequireWindow(window_);
    if (SameNameIgnoringCase(name, u"hWnd")) return Variant::FromLong(HandleToLong(window));
    if (SameNameIgnoringCase(name, u"Caption")) return Variant::FromString(ReadWindowText(window));
    throw StandardRuntimeError(run_error::kNoSuchProperty);
  }

  void SetProperty(const Text& name, const Variant& value) override {
    HWND window = RequireWindow(window_);
    if (SameNameIgnoringCase(name, u"hWnd")) {
      throw StandardRuntimeError(run_error::kReadOnlyProperty);
    }
    if (SameNameIgnoringCase(name, u"Caption")) {
      WriteWindowText(window, value.ToText());
      return;
    }
    throw StandardRuntimeError(run_error::kNoSuchProperty);
  }

 private:
  HWND window_;
};

bool IsTextProperty(const Text& name) {
  return SameNameIgnoringCase(name, u"Caption") || SameNameIgnoringCase(name, u"Text");
}

// What holds `window`: a control for a child window, the form for the top-level one,
// Nothing for a window that is no child.
ObjectRef ParentOf(HWND window) {
  if (!IsChildWindow(window)) return nullptr;
  HWND parent = ::GetParent(window);
  if (parent == nullptr) return nullptr;
  if (IsChildWindow(parent)) return std::make_shared<WindowControl>(parent);
  return std::make_shared<TopLevelWindow>(parent);
}

}  // namespace

Variant WindowControl::GetProperty(const Text& name) {
  HWND window = RequireWindow(window_);
  if (IsTextProperty(name)) return Variant::FromString(ReadWindowText(window));
  if (SameNameIgnoringCase(name, u"hWnd")) return Variant::FromLong(HandleToLong(window));
  if (SameNameIgnoringCase(name, u"Parent")) return Variant::FromObject(ParentOf(window));
  throw StandardRuntimeError(run_error::kNoSuchProperty);
}

void WindowControl::SetProperty(const Text& name, const Variant& value) {
  HWND window = RequireWindow(window_);
  if (IsTextProperty(name)) {
    WriteWindowText(window, value.ToText());
    return;
  }
  if (SameNameIgnoringCase(name, u"hWnd") || SameNameIgnoringCase(name, u"Parent")) {
    throw StandardRuntimeError(run_error::kReadOnlyProperty);
  }
  throw StandardRuntimeError(run_error::kNoSuchProperty);
}

}  // namespace host::win32
