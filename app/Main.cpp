// Program start: installs the real host, opens the test form and runs the message loop
// until the form is unloaded and no event handler is still running, so a command that
// was waiting when the form closed still finishes, its result box included.
#include <windows.h>
// Needs windows.h first.
#include <commctrl.h>

#include <exception>

#include "app/frmtest/AppTitle.h"
#include "app/shell/frmTestWindow.h"
#include "forms/CallbackGuard.h"
#include "forms/EventHandlers.h"
#include "forms/HostOptions.h"
#include "forms/MessageLoop.h"
#include "forms/QuitFromOutside.h"
#include "host/Host.h"
#include "host/win32/Win32Host.h"

namespace {

int RunTestForm() {
  app::shell::frmTestWindow window;
  // Another program's WM_QUIT closes the form as any close from outside does.
  const forms::QuitFromOutside quitFromOutside;
  window.Show();
  return forms::RunMessageLoopUntil(
      [&] { return !window.IsLoaded() && forms::RunningEventHandlerCount() == 0; });
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  // The manifest asks for the common controls with visual styles; they must be loaded
  // before the first button is made.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);

  // Boxes modal to the form, and its keyboard navigation in the units' event pump.
  host::win32::Win32Host win32Host(forms::HostOptionsForForms(app::kAppTitle));
  host::SetCurrent(&win32Host);
  int exitCode = 1;
  try {
    exitCode = RunTestForm();
  } catch (...) {
    forms::ReportUnhandledException(std::current_exception());
  }
  host::SetCurrent(nullptr);
  return exitCode;
}
