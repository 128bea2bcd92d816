#include "host/win32/WindowControl.h"

#include <windows.h>

#include <memory>
#include <utility>

#include "host/RuntimeError.h"
#include "host/win32/WindowProperties.h"

namespace host::win32 {
namespace {

HWND RequireWindow(HWND window) {
  if (!::IsWindow(window)) throw StandardRuntimeError(run_error::kObjectUnloaded);
  return window;
}

bool IsChildWindow(HWND window) { return (::GetWindowLongW(window, GWL_STYLE) & WS_CHILD) != 0; }

// A form answers its text as "Caption"; a control answers its text by either name.
constexpr WindowPropertyNames kFormProperties{.handle = true, .text = u"Caption"};
constexpr WindowPropertyNames kControlProperties{
    .handle = true, .text = u"Caption", .otherText = u"Text"};

// The top-level window that holds a WindowControl, playing the form: it is what the
// enhanced unit climbs to for the window handle of the control's form.
class TopLevelWindow final : public Object {
 public:
  explicit TopLevelWindow(HWND window) : window_(window) {}

  Text TypeName() const override { return u"Form"; }
  bool IsControl() const override { return false; }

  Variant GetProperty(const Text& name) override {
    HWND window = RequireWindow(window_);
    if (auto value = GetWindowProperty(kFormProperties, name, [window] { return window; })) {
      return *std::move(value);
    }
    throw NoSuchPropertyError();
  }

  void SetProperty(const Text& name, const Variant& value) override {
    HWND window = RequireWindow(window_);
    if (SetWindowProperty(kFormProperties, name, value, [window] { return window; })) return;
    throw NoSuchPropertyError();
  }

 private:
  HWND window_;
};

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
  if (auto value = GetWindowProperty(kControlProperties, name, [window] { return window; })) {
    return *std::move(value);
  }
  if (SameNameIgnoringCase(name, u"Parent")) return Variant::FromObject(ParentOf(window));
  throw NoSuchPropertyError();
}

void WindowControl::SetProperty(const Text& name, const Variant& value) {
  HWND window = RequireWindow(window_);
  if (SetWindowProperty(kControlProperties, name, value, [window] { return window; })) return;
  if (SameNameIgnoringCase(name, u"Parent")) throw ReadOnlyPropertyError();
  throw NoSuchPropertyError();
}

}  // namespace host::win32
