// A window of the program's own (a static, an edit box, a button) as a control object,
// for a program that has no forms layer of its own but wants to hand a control "By
// Reference To Control" to the enhanced unit:
//
//   auto status = std::make_shared<host::win32::WindowControl>(statusLine);
//   modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(commandLine, status, 0, ...);
//
// Properties, found without regard to case, as the run time's controls have them:
// - "Caption" and "Text": the window text (read and written through the wide entry
//   points, so any text a window can show);
// - "hWnd": the window's handle narrowed to 32 bits, read-only (383 on write);
// - "Parent", read-only: what holds the window, another WindowControl for a child
//   window, or, for the top-level window, a form object ("Form", not a control) with
//   its own "Caption" and "hWnd"; Nothing for a window that is not a child.
// Any other name raises 438. The object does not own the window: once the window is
// destroyed, every property raises 364 ("Object was unloaded").
//
// Single-threaded: use it on the thread that owns the window.
#pragma once

#include "host/Object.h"
#include "host/Variant.h"

// As <windows.h> declares HWND, so that this header need not bring it in.
struct HWND__;

namespace host::win32 {

class WindowControl final : public Object {
 public:
  // `window` is a child window (WS_CHILD) that outlives the calls made on this object,
  // or else they raise 364.
  explicit WindowControl(HWND__* window) : window_(window) {}

  HWND__* Window() const { return window_; }

  Text TypeName() const override { return u"WindowControl"; }
  bool IsControl() const override { return true; }
  Variant GetProperty(const Text& name) override;
  void SetProperty(const Text& name, const Variant& value) override;

 private:
  HWND__* window_;
};

}  // namespace host::win32
