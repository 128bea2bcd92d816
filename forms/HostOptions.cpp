/*
 * Hands the host functions rather than a window handle, so the owner of a box can change as forms
 * come and go.
 */
#include "forms/HostOptions.h"

#include <utility>

#include "forms/FormWindows.h"
#include "forms/MessageLoop.h"

namespace forms {

host::win32::Win32HostOptions HostOptionsForForms(host::Text appTitle) {
  host::win32::Win32HostOptions options;
  options.appTitle = std::move(appTitle);
  options.boxOwner = &WindowForModalBoxes;
  options.messageFilter = &RouteKeyboardNavigation;
  return options;
}

}  // namespace forms
