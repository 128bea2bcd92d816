// Keeps the prefix's desktop alive between scenarios. When the last window of Wine's
// desktop closes, the next program's first window can take seconds to appear; one
// message-only window of a background process keeps the desktop up, and a session end
// leaves it alone (it reaches top-level windows only).
#pragma once

namespace e2e {

// "start": starts the keeper in the background and returns once it serves.
// "stop": tells a running keeper to end. "serve": is the keeper (it also ends by
// itself after a long while, so a run that never says stop leaves nothing behind).
// The process exit code.
int RunDesktopKeeper(const wchar_t* command, const wchar_t* selfPath);

}  // namespace e2e
