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

#include "host/Object.h"
#include "host/Variant.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/forms/ControlContainer.h"
#include "host/win32/forms/Font.h"
#include "host/win32/forms/Twips.h"

namespace host::win32::forms {

// What every control is created with, besides its text.
struct ControlCreateArgs {
  TwipsRect place;
  bool enabled = true;
  std::optional<FontSettings> font;  // none: the default GUI font
};

// The system window class that a control kind is made of.
struct ControlWindowClass {
  const wchar_t* className;
  DWORD style;  // WS_CHILD and WS_VISIBLE are added
  DWORD exStyle;
};

class Control : public Object, public std::enable_shared_from_this<Control> {
 public:
  ~Control() override;
  Control(const Control&) = delete;
  Control& operator=(const Control&) = delete;

  bool IsControl() const final { return true; }
  Variant GetProperty(const Text& name) final;
  void SetProperty(const Text& name, const Variant& value) final;

  // Null once the window has been destroyed.
  HWND Window() const { return window_; }

  // Hands a WM_COMMAND notification from a child window to its control, if it is one
  // of ours; a container's window procedure calls this.
  static void RouteCommand(WPARAM wParam, LPARAM lParam);

 protected:
  Control(ControlContainer& container, const ControlWindowClass& windowClass, const Text& text,
          const ControlCreateArgs& args);

  // The kind's own properties: nullopt / false for a name the kind does not have.
  virtual std::optional<Variant> GetKindProperty(const Text& name) = 0;
  virtual bool SetKindProperty(const Text& name, const Variant& value) = 0;
  // A notification that this control's window sent to its container.
  virtual void OnCommand(WORD notification);
  // Messages of the control's own window; the default hands them to the system class.
  virtual LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT CallSystemProc(UINT message, WPARAM wParam, LPARAM lParam);

  // The window, or RuntimeError 364 when it is gone.
  HWND RequireWindow() const;
  // For a kind whose window text is the property `textProperty` ("Caption", or a text
  // box's "Text"): reads or writes it when `name` is that property.
  std::optional<Variant> GetWindowTextProperty(const Text& textProperty, const Text& name) const;
  bool SetWindowTextProperty(const Text& textProperty, const Text& name, const Variant& value);

 private:
  static LRESULT CALLBACK SubclassProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  static Control* FromWindow(HWND window);
  void ForgetWindow();

  HWND window_ = nullptr;
  WNDPROC systemProc_ = nullptr;
  std::weak_ptr<Object> container_;
  UniqueFont font_;
};

// The run time's errors for a form or control whose window is gone, and for a write
// of a read-only property ("Parent", "hWnd").
RuntimeError ObjectUnloadedError();
RuntimeError ReadOnlyPropertyError();

}  // namespace host::win32::forms
