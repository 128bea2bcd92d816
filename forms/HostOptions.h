// What the Win32 host is told of our forms when a program of ours installs it: boxes are
// modal to the form that is open, and the forms' keyboard navigation runs in the units'
// event pump as it does in the outer message loop.
#pragma once

#include "host/Text.h"
#include "host/win32/Win32Host.h"

namespace forms {

host::win32::Win32HostOptions HostOptionsForForms(host::Text appTitle);

}  // namespace forms
