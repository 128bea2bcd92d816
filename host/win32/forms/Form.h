// A top-level form: fixed single border, the close box only, a client area given in
// twips. Closing it goes through QueryUnload, which may keep it open.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>

#include "host/Boolean.h"
#include "host/Object.h"
#include "host/Variant.h"
#include "host/win32/forms/ControlContainer.h"

namespace host::win32::forms {

// Why a form is being unloaded, as QueryUnload receives it.
namespace unload_reason {
constexpr std::int16_t kControlMenu = 0;  // close box or system menu
constexpr std::int16_t kFormCode = 1;     // Form::Unload
constexpr std::int16_t kAppWindows = 2;   // Windows ends the session
}  // namespace unload_reason

struct FormCreateArgs {
  Text caption;
  int clientWidthTwips = 4800;
  int clientHeightTwips = 3600;
  // Sets `cancelUnload` to True to keep the form.
  std::function<void(Boolean& cancelUnload, std::int16_t unloadReason)> onQueryUnload;
  // After the form's window and controls are gone.
  std::function<void()> onUnload;
};

class Form final : public Object,
                   public ControlContainer,
                   public std::enable_shared_from_this<Form> {
 public:
  // Created hidden; Show() opens it.
  static std::shared_ptr<Form> Create(FormCreateArgs args);
  ~Form() override;
  Form(const Form&) = delete;
  Form& operator=(const Form&) = delete;

  Text TypeName() const override { return u"Form"; }
  bool IsControl() const override { return false; }
  // "Caption" and the read-only "hWnd".
  Variant GetProperty(const Text& name) override;
  void SetProperty(const Text& name, const Variant& value) override;

  void Show();
  // Unloads the form as the program's own code does; false when QueryUnload kept it.
  bool Unload();
  // Null once the form is unloaded.
  HWND Window() const { return window_; }

  HWND ContainerWindow() const override { return window_; }
  std::weak_ptr<Object> ContainerObject() override { return weak_from_this(); }
  void Adopt(std::shared_ptr<Control> child) override { children_.Add(std::move(child)); }

 private:
  explicit Form(FormCreateArgs args);
  void CreateWindowOfForm();
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  LRESULT HandleMessage(UINT message, WPARAM wParam, LPARAM lParam);
  bool QueryUnload(std::int16_t reason);
  void DestroyForm();
  HWND RequireWindow() const;

  FormCreateArgs args_;
  HWND window_ = nullptr;
  HWND focusWhenInactive_ = nullptr;
  ChildControls children_;
};

// True for the window of one of our forms (dialog-style keyboard navigation applies).
bool IsFormWindow(HWND window);

}  // namespace host::win32::forms
