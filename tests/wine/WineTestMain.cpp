// The tests under Wine run on the real backend, installed as the program does.
#include <gtest/gtest.h>
#include <windows.h>
// Needs windows.h first.
#include <commctrl.h>

#include <cstring>

#include "app/frmtest/AppTitle.h"
#include "forms/HostOptions.h"
#include "host/Host.h"
#include "tests/wine/WineFixture.h"

namespace wine_test {
namespace {

bool wakesOnMessages = false;

}  // namespace

bool WakesOnMessages() { return wakesOnMessages; }

host::win32::Win32HostOptions ProgramHostOptions() {
  host::win32::Win32HostOptions options = forms::HostOptionsForForms(app::kAppTitle);
  options.wakeOnMessages = wakesOnMessages;
  return options;
}

host::win32::Win32Host& InstalledHost() {
  static host::win32::Win32Host host(ProgramHostOptions());
  return host;
}

}  // namespace wine_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  for (int i = 1; i < argc; ++i) {
    if (std::strcmp(argv[i], "--wake-on-messages") == 0) wine_test::wakesOnMessages = true;
  }
  // As the program does before its first control: the common controls of the manifest.
  INITCOMMONCONTROLSEX controls{sizeof(controls), ICC_STANDARD_CLASSES};
  ::InitCommonControlsEx(&controls);
  host::ScopedCurrentHost installed(wine_test::InstalledHost());
  const int result = RUN_ALL_TESTS();
  // ctest runs each test by a name found in the sources; a name that selects nothing
  // (a test renamed or compiled out) is a broken test, not one that passed.
  if (testing::UnitTest::GetInstance()->test_to_run_count() == 0) return 1;
  return result;
}
