// A top-level form: fixed single border, the close box only, a client area given in
// twips. Closing it goes through QueryUnload, which may keep it open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "forms/ControlContainer.h"
#include "host/Boolean.h"
#include "host/Object.h"
#include "host/UnloadReason.h"
#include "host/Variant.h"

namespace forms {

struct FormCreateArgs {
  host::Text caption;
  int clientWidthTwips = 4800;
  int clientHeightTwips = 3600;
  // The program's icon resource for the title bar and the task bar; 0: the system's.
  int iconResourceId = 0;
  // Before the form is unloaded, with one of host::unload_reason's values: 0 close box,
  // Alt+F4 or system menu; 1 Unload(); 2 the session ends; 3 a close request from
  // another program. Sets `cancelUnload` to True to keep the form.
  std::function<void(host::Boolean& cancelUnload, std::int16_t unloadReason)> onQueryUnload;
  // After the form's window and controls are gone.
  std::function<void()> onUnload;
};

class Form final : public host::Object,
                   public ControlContainer,
                   public std::enable_shared_from_this<Form> {
 public:
  // Created hidden; Show() opens it.
  static std::shared_ptr<Form> Create(FormCreateArgs args);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  host::Text TypeName() const override { return u"Form"; }
  bool IsControl() const override { return false; }
  // "Caption" and the read-only "hWnd".
  host::Variant GetProperty(const host::Text& name) override;
  void SetProperty(const host::Text& name, const host::Variant& value) override;

  void Show();
  // Unloads the form as the program's own code does; false when QueryUnload kept it.
  bool Unload();
  bool IsLoaded() const { return window_ != nullptr; }
  // Null once the form is unloaded.
  HWND Window() const { return window_; }

  HWND ContainerWindow() const override { return window_; }
  std::weak_ptr<host::Object> ContainerObject() override { return weak_from_this(); }
  void Adopt(std::shared_ptr<Control> child) override { children_.Add(std::move(child)); }

 private:
  explicit Form(FormCreateArgs args);
  void CreateWindowOfForm();
  void SetIcon();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool QueryUnload(std::int16_t reason);
  // DM_GETDEFID's answer.
  LRESULT DefaultButtonId() const;
  // A close request: from the control menu (close box, Alt+F4, system menu) while
  // closingFromControlMenu_ is set, otherwise from another program.
  void OnClose();
  void MoveFocus(WPARAM wParam, LPARAM lParam);
  void DestroyForm();
  HWND RequireWindow() const;

  FormCreateArgs args_;
  HWND window_ = nullptr;
  HWND focusWhenInactive_ = nullptr;
  bool closingFromControlMenu_ = false;
  bool unloadAgreedForSessionEnd_ = false;
  // QueryUnload handlers still running (one can be asking while the form goes).
  int queryUnloadsRunning_ = 0;
  ChildControls children_;
};

}  // namespace forms
