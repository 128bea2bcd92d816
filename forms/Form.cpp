#include "forms/Form.h"

#include <optional>

#include "forms/CallbackGuard.h"
#include "forms/Control.h"
#include "forms/EventHandlers.h"
#include "forms/FormWindows.h"
#include "forms/MessageLoop.h"
#include "forms/ThreadModes.h"
#include "forms/Twips.h"
#include "host/ScopeExit.h"
#include "host/win32/WideText.h"
#include "host/win32/WindowProperties.h"

namespace forms {
namespace {

constexpr DWORD kFormStyle = WS_OVERLAPPED | WS_CAPTION | WS_SYSMENU | WS_CLIPCHILDREN;
constexpr DWORD kFormExStyle = WS_EX_CONTROLPARENT;
constexpr host::win32::WindowPropertyNames kFormProperties{.handle = true, .text = u"Caption"};
// IDI_APPLICATION and IDC_ARROW, spelt for the wide entry points.
const LPCWSTR kApplicationIcon = MAKEINTRESOURCEW(32512);
const LPCWSTR kArrowCursor = MAKEINTRESOURCEW(32512);

// A message box that asks (it has a No button).
bool IsQuestionBox(HWND window) {
  wchar_t className[8] = {};
  return ::GetClassNameW(window, className, 8) > 0 && ::lstrcmpW(className, L"#32770") == 0 &&
         ::GetDlgItem(window, IDNO) != nullptr;
}

struct OwnedWindows {
  HWND owner;
  bool endQuestions;
};

BOOL CALLBACK DisownIfOwnedBy(HWND window, LPARAM lParam) {
  const auto& owned = *reinterpret_cast<const OwnedWindows*>(lParam);
  if (::GetWindow(window, GW_OWNER) != owned.owner) return TRUE;
  if (owned.endQuestions && IsQuestionBox(window)) ::EndDialog(window, IDNO);
  ::SetWindowLongPtrW(window, GWLP_HWNDPARENT, 0);
  return TRUE;
}

// The system destroys a window's owned windows with it. A message box shown over the
// form belongs to a command that is not finished until the box is answered, so it
// stays, ownerless, like the boxes shown after the form has gone. A question asked
// while the form was being closed (in its QueryUnload) can no longer keep it: it is
// taken down, answered No.
void DisownWindowsOf(HWND owner, bool endQuestions) {
  OwnedWindows owned{owner, endQuestions};
  ::EnumThreadWindows(::GetCurrentThreadId(), &DisownIfOwnedBy, reinterpret_cast<LPARAM>(&owned));
}

ATOM FormClass(WNDPROC windowProc) {
  static ATOM atom = [windowProc] {
    WNDCLASSEXW windowClass{};
    windowClass.cbSize = sizeof(windowClass);
    windowClass.lpfnWndProc = windowProc;
    windowClass.hInstance = ::GetModuleHandleW(nullptr);
    windowClass.hIcon = ::LoadIconW(nullptr, kApplicationIcon);
    windowClass.hCursor = ::LoadCursorW(nullptr, kArrowCursor);
    windowClass.hbrBackground = reinterpret_cast<HBRUSH>(COLOR_BTNFACE + 1);
    windowClass.lpszClassName = kFormWindowClass;
    return ::RegisterClassExW(&windowClass);
  }();
  if (atom == 0) throw host::StandardRuntimeError(host::run_error::kInvalidProcedureCall);
  return atom;
}

}  // namespace

std::shared_ptr<Form> Form::Create(FormCreateArgs args) {
  std::shared_ptr<Form> form(new Form(std::move(args)));
  form->CreateWindowOfForm();
  return form;
}

Form::Form(FormCreateArgs args) : args_(std::move(args)) {}

void Form::CreateWindowOfForm() {
  ATOM windowClass = FormClass(&Form::WindowProc);
  RECT frame{0, 0, TwipsToPixelsX(args_.clientWidthTwips), TwipsToPixelsY(args_.clientHeightTwips)};
  ::AdjustWindowRectEx(&frame, kFormStyle, FALSE, kFormExStyle);
  std::wstring caption = host::win32::ToWide(args_.caption);
  // The window procedure takes `this` from the creation data at WM_NCCREATE.
  HWND created = ::CreateWindowExW(
      kFormExStyle, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)), caption.c_str(),
      kFormStyle, CW_USEDEFAULT, CW_USEDEFAULT, frame.right - frame.left, frame.bottom - frame.top,
      nullptr, nullptr, ::GetModuleHandleW(nullptr), this);
  if (created == nullptr) throw host::StandardRuntimeError(host::run_error::kInvalidProcedureCall);
  RememberFormWindow(created);
  SetIcon();
}

void Form::SetIcon() {
  if (args_.iconResourceId == 0) return;
  HINSTANCE program = ::GetModuleHandleW(nullptr);
  LPCWSTR icon = MAKEINTRESOURCEW(args_.iconResourceId);
  // Shared icons belong to the system's cache: nothing to destroy afterwards.
  auto load = [&](int metricX, int metricY) {
    return reinterpret_cast<LPARAM>(::LoadImageW(program, icon, IMAGE_ICON,
                                                 ::GetSystemMetrics(metricX),
                                                 ::GetSystemMetrics(metricY), LR_SHARED));
  };
  ::SendMessageW(window_, WM_SETICON, ICON_BIG, load(SM_CXICON, SM_CYICON));
  ::SendMessageW(window_, WM_SETICON, ICON_SMALL, load(SM_CXSMICON, SM_CYSMICON));
}

Form::~Form() {
  // Only the owner's last reference ends here: no unload events, just the windows.
  children_.ReleaseAll();
  if (window_ != nullptr) ::DestroyWindow(window_);
}

LRESULT CALLBACK Form::WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam) {
  if (message == WM_NCCREATE) {
    auto* form = static_cast<Form*>(reinterpret_cast<CREATESTRUCTW*>(lParam)->lpCreateParams);
    form->window_ = window;
    ::SetWindowLongPtrW(window, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(form));
  }
  auto* form = reinterpret_cast<Form*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (form == nullptr) return ::DefWindowProcW(window, message, wParam, lParam);
  if (message == WM_NCDESTROY) {
    ::SetWindowLongPtrW(window, GWLP_USERDATA, 0);
    ForgetFormWindow(window);
    form->window_ = nullptr;
    WakeMessageLoop();
    return ::DefWindowProcW(window, message, wParam, lParam);
  }
  return GuardCallback<LRESULT>(0, [&] { return form->HandleMessage(message, wParam, lParam); });
}

LRESULT Form::HandleMessage(UINT message, WPARAM wParam, LPARAM lParam) {
  switch (message) {
    case WM_COMMAND:
      Control::RouteCommand(wParam, lParam);
      return 0;
    case WM_NOTIFY:
      if (std::optional<LRESULT> answer = Control::RouteNotify(lParam)) return *answer;
      return ::DefWindowProcW(window_, message, wParam, lParam);
    case DM_GETDEFID:
      return DefaultButtonId();
    case WM_SYSCOMMAND:
      if ((wParam & 0xFFF0) == SC_CLOSE) {
        // The close box, Alt+F4 and the system menu all come this way; the system turns
        // it into the WM_CLOSE below, sent while the flag is up.
        closingFromControlMenu_ = true;
        LRESULT result = ::DefWindowProcW(window_, message, wParam, lParam);
        closingFromControlMenu_ = false;
        return result;
      }
      return ::DefWindowProcW(window_, message, wParam, lParam);
    case WM_CLOSE:
      OnClose();
      return 0;
    case WM_QUERYENDSESSION:
      // The handler has let the form go (and made what cancels it makes for that), so
      // the form goes at WM_ENDSESSION, also when another program calls the end off.
      unloadAgreedForSessionEnd_ = QueryUnload(host::unload_reason::kAppWindows);
      return unloadAgreedForSessionEnd_ ? TRUE : FALSE;
    case WM_NEXTDLGCTL:
      // Keyboard navigation asks the form to move the focus, as a dialog would.
      MoveFocus(wParam, lParam);
      return 0;
    case WM_ENDSESSION:
      // An end that came without its query (another program can send one alone) is the
      // query and the end together.
      if (wParam != FALSE && !unloadAgreedForSessionEnd_)
        QueryUnload(host::unload_reason::kAppWindows);
      if (wParam != FALSE || unloadAgreedForSessionEnd_) DestroyForm();
      unloadAgreedForSessionEnd_ = false;
      return 0;
    case WM_ACTIVATE:
      // Keyboard focus returns to the control that had it, as in a dialog.
      if (LOWORD(wParam) == WA_INACTIVE) {
        focusWhenInactive_ = ::GetFocus();
      } else {
        HWND focus = focusWhenInactive_ != nullptr && ::IsChild(window_, focusWhenInactive_)
                         ? focusWhenInactive_
                         : ::GetNextDlgTabItem(window_, nullptr, FALSE);
        if (focus != nullptr) ::SetFocus(focus);
      }
      return 0;
    default:
      return ::DefWindowProcW(window_, message, wParam, lParam);
  }
}

bool Form::QueryUnload(std::int16_t reason) {
  host::Boolean cancel = host::kFalse;
  ++queryUnloadsRunning_;
  const host::ScopeExit uncount([this] { --queryUnloadsRunning_; });
  RaiseEvent(args_.onQueryUnload, cancel, reason);
  return cancel == host::kFalse;
}

// The focused push button, as the default follows the focus; a form has no default
// button of its own.
LRESULT Form::DefaultButtonId() const {
  HWND focus = ::GetFocus();
  if (focus == nullptr || !::IsChild(window_, focus)) return 0;
  const LRESULT code = ::SendMessageW(focus, WM_GETDLGCODE, 0, 0);
  if ((code & (DLGC_DEFPUSHBUTTON | DLGC_UNDEFPUSHBUTTON)) == 0) return 0;
  return MAKELRESULT(::GetDlgCtrlID(focus), DC_HASDEFID);
}

void Form::OnClose() {
  std::int16_t reason = closingFromControlMenu_ ? host::unload_reason::kFormControlMenu
                                                : host::unload_reason::kAppTaskManager;
  closingFromControlMenu_ = false;
  if (QueryUnload(reason)) DestroyForm();
}

void Form::MoveFocus(WPARAM wParam, LPARAM lParam) {
  HWND target = nullptr;
  if (LOWORD(lParam) != 0) {
    target = reinterpret_cast<HWND>(wParam);
  } else {
    HWND focus = ::GetFocus();
    target = ::GetNextDlgTabItem(window_, ::IsChild(window_, focus) ? focus : nullptr, wParam != 0);
  }
  if (target != nullptr && ::IsChild(window_, target)) ::SetFocus(target);
}

void Form::DestroyForm() {
  if (window_ == nullptr) return;
  // A handler may drop the owner's reference while the form goes away.
  std::shared_ptr<Form> keepAlive = shared_from_this();
  // A close from outside can come while the user holds the title bar, the close box or
  // a question's title bar, or has a menu open.
  EndThreadModes();
  children_.ReleaseAll();
  DisownWindowsOf(window_, queryUnloadsRunning_ > 0);
  ::DestroyWindow(window_);
  RaiseEvent(args_.onUnload);
}

bool Form::Unload() {
  if (window_ == nullptr) return true;
  if (!QueryUnload(host::unload_reason::kFormCode)) return false;
  DestroyForm();
  return true;
}

void Form::Show() {
  HWND window = RequireWindow();
  ::ShowWindow(window, SW_SHOWNORMAL);
  ::UpdateWindow(window);
}

HWND Form::RequireWindow() const {
  if (window_ == nullptr) throw ObjectUnloadedError();
  return window_;
}

host::Variant Form::GetProperty(const host::Text& name) {
  if (auto value = host::win32::GetWindowProperty(kFormProperties, name,
                                                  [this] { return RequireWindow(); })) {
    return *std::move(value);
  }
  throw host::win32::NoSuchPropertyError();
}

void Form::SetProperty(const host::Text& name, const host::Variant& value) {
  if (host::win32::SetWindowProperty(kFormProperties, name, value,
                                     [this] { return RequireWindow(); })) {
    return;
  }
  throw host::win32::NoSuchPropertyError();
}

}  // namespace forms
