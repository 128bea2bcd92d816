// Program start: installs the real host, runs Notepad through the simple unit and
// shows how the wait ended.
#include <windows.h>

#include <string>

#include "host/Host.h"
#include "host/win32/Win32Host.h"
#include "launchers/modRunholdSimple.h"

namespace {

int RunNotepadOnce() {
  host::Host& host = host::Current();
  std::string path = "Notepad.exe";
  if (host.PathFindOnPathA(path) == 0) {
    host.ShowMessageBox(
        u"The \"Notepad.exe\" program cannot be found in any folder listed in the PATH "
        u"environment variable.",
        host::msgbox::kOkOnly, host::Text(u"Runheld"));
    return 1;
  }
  const host::Text commandLine = u"Notepad.exe";
  const host::Boolean result = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine);
  host.ShowMessageBox(host::Text(u"RunholdSimple ended with a result of ") +
                          (result != 0 ? u"True" : u"False"),
                      host::msgbox::kOkOnly, std::nullopt);
  return result != 0 ? 0 : 1;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  host::win32::Win32Host win32Host;
  host::SetCurrent(&win32Host);
  int exitCode = 1;
  try {
    exitCode = RunNotepadOnce();
  } catch (const host::RuntimeError&) {
    exitCode = 2;
  }
  host::SetCurrent(nullptr);
  return exitCode;
}
