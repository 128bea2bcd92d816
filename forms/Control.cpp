#include "forms/Control.h"

#include <commctrl.h>

#include "forms/CallbackGuard.h"
#include "host/win32/WideText.h"

namespace forms {
namespace {

// Our subclass of a control's window; its reference data is the Control.
constexpr UINT_PTR kControlSubclass = 1;
// Marks our controls' windows and leads from any window to its control: the 64-bit
// mingw-w64 import library has no GetWindowSubclass to ask the subclass instead.
constexpr wchar_t kControlProperty[] = L"Runheld.Control";
// Ids 1 and 2 are IDOK and IDCANCEL, which dialog navigation sends for Enter and Esc;
// ids from 1000 on are left to controls created with an id of their own.
constexpr int kFirstAutomaticId = 100;
constexpr int kLastAutomaticId = 999;

// After 999 the count returns to 100, so the 901st automatic id equals the first.
int NextControlId() {
  static int next = kFirstAutomaticId;
  int id = next;
  next = next == kLastAutomaticId ? kFirstAutomaticId : next + 1;
  return id;
}

}  // namespace

host::RuntimeError ObjectUnloadedError() {
  return host::StandardRuntimeError(host::run_error::kObjectUnloaded);
}

Control::Control(ControlContainer& container, const ControlWindowClass& windowClass,
                 const host::Text& text, const ControlCreateArgs& args)
    : windowProperties_{.handle = windowClass.handleProperty, .text = windowClass.textProperty},
      container_(container.ContainerObject()) {
  const TwipsRect& place = args.place;
  std::wstring wideText = host::win32::ToWide(text);
  window_ = ::CreateWindowExW(
      windowClass.exStyle, windowClass.className, wideText.c_str(),
      windowClass.style | WS_CHILD | WS_VISIBLE, TwipsToPixelsX(place.left),
      TwipsToPixelsY(place.top), TwipsToPixelsX(place.width), TwipsToPixelsY(place.height),
      container.ContainerWindow(),
      reinterpret_cast<HMENU>(static_cast<INT_PTR>(args.id != 0 ? args.id : NextControlId())),
      ::GetModuleHandleW(nullptr), nullptr);
  if (window_ == nullptr) throw host::StandardRuntimeError(host::run_error::kInvalidProcedureCall);

  // The common controls' subclassing (loaded anyway for the themed controls) keeps the
  // chain of window procedures in order with anyone else's subclass of the same window.
  if (!::SetWindowSubclass(window_, &Control::SubclassProc, kControlSubclass,
                           reinterpret_cast<DWORD_PTR>(this)) ||
      !::SetPropW(window_, kControlProperty, this)) {
    ::DestroyWindow(window_);
    window_ = nullptr;
    throw host::StandardRuntimeError(host::run_error::kInvalidProcedureCall);
  }

  // Without a font of its own a control has the form's: FontSettings' defaults, the
  // classic forms font the layouts in twips are made for.
  font_ = CreateScreenFont(args.font.value_or(FontSettings{}));
  HGDIOBJ font = font_ ? static_cast<HGDIOBJ>(font_.get()) : ::GetStockObject(DEFAULT_GUI_FONT);
  ::SendMessageW(window_, WM_SETFONT, reinterpret_cast<WPARAM>(font), FALSE);
  if (!args.enabled) ::EnableWindow(window_, FALSE);
}

// DestroyWindow brings WM_NCDESTROY back into SubclassProc, which clears window_; if the form's
// destruction took the window first, it is already null here. The kind's part of the object is
// gone by now, so its overrides see none of these messages. font_ is released after this body and
// so outlives the window that uses it.
Control::~Control() {
  if (window_ != nullptr) ::DestroyWindow(window_);
}

Control* Control::FromWindow(HWND window) {
  return static_cast<Control*>(::GetPropW(window, kControlProperty));
}

void Control::ForgetWindow() {
  ::RemovePropW(window_, kControlProperty);
  ::RemoveWindowSubclass(window_, &Control::SubclassProc, kControlSubclass);
  window_ = nullptr;
}

LRESULT CALLBACK Control::SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR, DWORD_PTR reference) {
  auto* control = reinterpret_cast<Control*>(reference);
  if (message == WM_NCDESTROY) {
    control->ForgetWindow();
    return ::DefSubclassProc(window, message, wParam, lParam);
  }
  return GuardCallback<LRESULT>(0, [&] { return control->HandleMessage(message, wParam, lParam); });
}

void Control::RouteCommand(WPARAM wParam, LPARAM lParam) {
  HWND source = reinterpret_cast<HWND>(lParam);
  if (source == nullptr) return;  // a menu or an accelerator, not a control
  Control* control = FromWindow(source);
  if (control == nullptr) return;
  // A handler may drop the last other reference to the control (by unloading its form).
  std::shared_ptr<Control> keepAlive = control->weak_from_this().lock();
  // The lock is empty while no shared_ptr holds the control yet, as during construction, or once
  // its destruction has begun; the notification is then dropped.
  if (keepAlive) keepAlive->OnCommand(HIWORD(wParam));
}

std::optional<LRESULT> Control::RouteNotify(LPARAM lParam) {
  const auto* notification = reinterpret_cast<const NMHDR*>(lParam);
  if (notification == nullptr) return std::nullopt;
  Control* control = FromWindow(notification->hwndFrom);
  if (control == nullptr) return std::nullopt;
  return control->OnNotify(*notification);
}

void Control::OnCommand(WORD) {}
std::optional<LRESULT> Control::OnNotify(const NMHDR&) { return std::nullopt; }

LRESULT Control::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  return CallSystemProc(message, wParam, lParam);
}

LRESULT Control::CallSystemProc(UINT message, WPARAM wParam, LPARAM lParam) {
  return ::DefSubclassProc(window_, message, wParam, lParam);
}

HWND Control::RequireWindow() const {
  if (window_ == nullptr) throw ObjectUnloadedError();
  return window_;
}

std::optional<host::Variant> Control::GetKindProperty(const host::Text&) { return std::nullopt; }
bool Control::SetKindProperty(const host::Text&, const host::Variant&) { return false; }

// "Parent" needs no window, so it can still be read after the window is destroyed. The reference
// is weak because the container owns its children, and a strong one back would keep both alive
// forever.
host::Variant Control::GetProperty(const host::Text& name) {
  if (host::SameNameIgnoringCase(name, u"Parent"))
    return host::Variant::FromObject(container_.lock());
  if (host::SameNameIgnoringCase(name, u"Enabled")) {
    return host::Variant::FromBoolean(host::ToBoolean(::IsWindowEnabled(RequireWindow()) != FALSE));
  }
  if (auto value = host::win32::GetWindowProperty(windowProperties_, name,
                                                  [this] { return RequireWindow(); })) {
    return *std::move(value);
  }
  if (std::optional<host::Variant> value = GetKindProperty(name)) return *std::move(value);
  throw host::win32::NoSuchPropertyError();
}

void Control::SetProperty(const host::Text& name, const host::Variant& value) {
  // The common names are settled before SetKindProperty is asked, so a kind cannot redefine them.
  if (host::SameNameIgnoringCase(name, u"Parent")) throw host::win32::ReadOnlyPropertyError();
  if (host::SameNameIgnoringCase(name, u"Enabled")) {
    // Nonzero enables, so 1 and -1 act alike.
    bool enable = value.ToLong() != 0;
    ::EnableWindow(RequireWindow(), enable ? TRUE : FALSE);
    return;
  }
  if (host::win32::SetWindowProperty(windowProperties_, name, value,
                                     [this] { return RequireWindow(); })) {
    return;
  }
  if (SetKindProperty(name, value)) return;
  throw host::win32::NoSuchPropertyError();
}

}  // namespace forms
