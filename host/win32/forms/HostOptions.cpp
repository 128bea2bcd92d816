/*
 * Builds the host options for a program with forms: message boxes get their owner from
 * WindowForModalBoxes, and messages are filtered through RouteKeyboardNavigation.
 */
#include "host/win32/forms/HostOptions.h"

#include <utility>

#include "host/win32/forms/Form.h"
#include "host/win32/forms/MessageLoop.h"

namespace host::win32::forms {

Win32HostOptions HostOptionsForForms(Text appTitle) {
  Win32HostOptions options;
  options.appTitle = std::move(appTitle);
  options.boxOwner = &WindowForModalBoxes;
  options.messageFilter = &RouteKeyboardNavigation;
  return options;
}

}  // namespace host::win32::forms
