// The application's title: what a message box shows when its caller passes none.
#pragma once

namespace host::win32 {

constexpr wchar_t kAppTitle[] = L"Runheld";

}  // namespace host::win32
