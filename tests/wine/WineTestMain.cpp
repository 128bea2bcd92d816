// The tests under Wine run on the real backend, installed as the program does.
#include <gtest/gtest.h>

#include "TestSupport.h"
#include "host/Host.h"
#include "host/win32/forms/HostOptions.h"

namespace wine_test {

host::win32::Win32HostOptions ProgramHostOptions() {
  return host::win32::forms::HostOptionsForForms(u"Runheld");
}

host::win32::Win32Host& InstalledHost() {
  static host::win32::Win32Host host(ProgramHostOptions());
  return host;
}

}  // namespace wine_test

int main(int argc, char** argv) {
  testing::InitGoogleTest(&argc, argv);
  host::SetCurrent(&wine_test::InstalledHost());
  return RUN_ALL_TESTS();
}
