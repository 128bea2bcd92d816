// Why a form is being unloaded, as its QueryUnload handler receives it.
#pragma once

#include <cstdint>

namespace host::unload_reason {

constexpr std::int16_t kFormControlMenu = 0;  // the close box, Alt+F4 or the system menu
constexpr std::int16_t kFormCode = 1;         // the program's own code unloads the form
constexpr std::int16_t kAppWindows = 2;       // Windows is ending the session
constexpr std::int16_t kAppTaskManager = 3;   // a close request from another program

}  // namespace host::unload_reason
