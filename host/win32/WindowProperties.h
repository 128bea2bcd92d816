// The properties that every object standing for a window answers alike: "hWnd", the
// window's handle, which no one may set (383), and the window's text under the name its
// kind gives it ("Caption", "Text"). The forms and controls of our forms layer and
// WindowControl's form answer them here, so each answers them the same way.
#pragma once

#include <windows.h>

#include <functional>
#include <optional>

#include "host/RuntimeError.h"
#include "host/Text.h"
#include "host/Variant.h"

namespace host::win32 {

// Which of them an object answers.
struct WindowPropertyNames {
  bool handle;                          // "hWnd"
  const char16_t* text;                 // the window text's name; null for none
  const char16_t* otherText = nullptr;  // a second name for the same text
};

// `window` gives the window, and is asked only for a name in `names`: an object whose
// window has gone raises its own error then, and 438 still for a name it lacks.
using WindowOfObject = std::function<HWND()>;

// The value of `name`, when `names` holds it; none otherwise.
std::optional<Variant> GetWindowProperty(const WindowPropertyNames& names, const Text& name,
                                         const WindowOfObject& window);
// True when `name` is the text, now set to `value`; raises 383 for "hWnd" (without asking
// for the window); false for any other name.
bool SetWindowProperty(const WindowPropertyNames& names, const Text& name, const Variant& value,
                       const WindowOfObject& window);

// "Object doesn't support this property or method" (438), for a name an object lacks.
RuntimeError NoSuchPropertyError();
// "Property is read-only" (383), for a property that no one may set.
RuntimeError ReadOnlyPropertyError();

}  // namespace host::win32
