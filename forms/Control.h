// The common part of every control: a child window that the control owns (copying is
// deleted), placed in twips inside its container, with the properties that every
// control has ("Parent", "Enabled"). Each kind adds its own properties.
//
// The window is subclassed so that the control learns when Windows destroys it along
// with its form; after that the control's window properties raise "Object was unloaded".
#pragma once

#include <windows.h>

#include <memory>
#include <optional>

#include "forms/ControlContainer.h"
#include "forms/Font.h"
#include "forms/Twips.h"
#include "host/Object.h"
#include "host/Variant.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WindowProperties.h"

namespace forms {

// What every control is created with, besides its text.
struct ControlCreateArgs {
  TwipsRect place;
  bool enabled = true;
  std::optional<FontSettings> font;  // none: the form's default font
  int id = 0;                        // the child-window id; 0: the next free one
};

// The system window class that a control kind is made of, the property name under which
// the kind shows its window text, and whether it answers "hWnd".
struct ControlWindowClass {
  const wchar_t* className;
  DWORD style;  // WS_CHILD and WS_VISIBLE are added
  DWORD exStyle;
  const char16_t* textProperty;  // "Caption", or "Text" for a text box
  bool handleProperty = false;   // a text box's
};

class Control : public host::Object, public std::enable_shared_from_this<Control> {
 public:
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  bool IsControl() const final { return true; }
  host::Variant GetProperty(const host::Text& name) final;
  void SetProperty(const host::Text& name, const host::Variant& value) final;

  // Null once the window has been destroyed.
  HWND Window() const { return window_; }

  // Hands a WM_COMMAND notification from a child window to its control, if it is one
  // of ours; a container's window procedure calls this.
  static void RouteCommand(WPARAM wParam, LPARAM lParam);
  // Hands a WM_NOTIFY from a child window to its control: the control's answer, or
  // none when no control of ours takes it.
  static std::optional<LRESULT> RouteNotify(LPARAM lParam);

 protected:
  Control(ControlContainer& container, const ControlWindowClass& windowClass,
          const host::Text& text, const ControlCreateArgs& args);

  // The kind's own properties beyond the common ones and its text: nullopt / false for
  // a name the kind does not have.
  virtual std::optional<host::Variant> GetKindProperty(const host::Text& name);
  virtual bool SetKindProperty(const host::Text& name, const host::Variant& value);
  // A notification that this control's window sent to its container.
  virtual void OnCommand(WORD notification);
  // A WM_NOTIFY that this control's window sent to its container: the answer, or none
  // for the container's default.
  virtual std::optional<LRESULT> OnNotify(const NMHDR& notification);
  // Messages of the control's own window; the default hands them to the system class.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallSystemProc(UINT message, WPARAM wParam, LPARAM lParam);

  // Each kind's Create: the container keeps the new control alive for as long as it lives.
  template <typename Kind>
  static std::shared_ptr<Kind> Adopted(ControlContainer& container, Kind* made) {
    std::shared_ptr<Kind> control(made);
    container.Adopt(control);
    return control;
  }

  // The window, or RuntimeError 364 when it is gone.
  HWND RequireWindow() const;
  // The control of one of our windows; null for any other window.
  static Control* FromWindow(HWND window);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam,
                                       UINT_PTR subclass, DWORD_PTR reference);
  void ForgetWindow();

  host::win32::WindowPropertyNames windowProperties_;
  HWND window_ = nullptr;
  std::weak_ptr<host::Object> container_;
  host::win32::UniqueFont font_;
};

// The run time's error for a form or control whose window is gone.
host::RuntimeError ObjectUnloadedError();

}  // namespace forms
