// Process handles cross the seam as integers of a handle's size (checked in Win32Host.cpp).
#pragma once

#include <windows.h>

#include "host/Host.h"

namespace host::win32 {

inline HANDLE ToHandle(ProcessHandle handle) { return reinterpret_cast<HANDLE>(handle); }

}  // namespace host::win32
