// What a box has when the program that installs the host names none (Win32HostOptions).
#pragma once

#include <windows.h>

#include "host/Text.h"

namespace host::win32 {

// The program's file name without folder and extension; empty when the system gives none.
Text ProgramFileTitle();

// The box owner when the options name none.
HWND DefaultBoxOwner();

}  // namespace host::win32
