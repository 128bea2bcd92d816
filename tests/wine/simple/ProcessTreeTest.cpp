// modRunholdSimple on a host whose launches wait for the program's whole tree: the call
// returns once the last process inside has ended, not when the program itself exits.
#include <gtest/gtest.h>

#include <string>

#include "launchers/modRunholdSimple.h"
#include "launchers/modRunholdSimpleForTesting.h"
#include "tests/wine/WineFixture.h"

namespace {

using namespace modRunholdSimple;
using host::win32::LaunchSettings;
using host::win32::UniqueHandle;

// Puts launch settings on the installed host while it lives, the defaults back after.
class ScopedLaunchSettings {
 public:
  explicit ScopedLaunchSettings(LaunchSettings settings) {
    wine_test::InstalledHost().SetLaunchSettings(std::move(settings));
  }
  ~ScopedLaunchSettings() { wine_test::InstalledHost().SetLaunchSettings({}); }
  ScopedLaunchSettings(const ScopedLaunchSettings&) = delete;
  ScopedLaunchSettings& operator=(const ScopedLaunchSettings&) = delete;
};

// What a timer saw inside the wait once the started program had exited and its own
// child still ran: whether the unit was still waiting then.
struct Watch {
  const wine_test::ChildEvents* grandchild = nullptr;
  bool sawProgramGoneAndGrandchildAlive = false;
  bool unitWaitedThen = false;
};
Watch watch;

void CALLBACK EndTheGrandchildOnceTheProgramHasGone(HWND, UINT, UINT_PTR, DWORD) {
  if (watch.sawProgramGoneAndGrandchildAlive) return;
  const UniqueHandle program(
      ::OpenProcess(SYNCHRONIZE, FALSE, wine_test::InstalledHost().LastLaunchedProcessId()));
  if (!program || ::WaitForSingleObject(program.get(), 0) != WAIT_OBJECT_0) return;
  if (!watch.grandchild->WaitAlive(0)) return;
  watch.sawProgramGoneAndGrandchildAlive = true;
  watch.unitWaitedThen = F_7_AB_1_IsRunholdSimpleRunning() == host::kTrue;
  watch.grandchild->Quit();
}

TEST(SimpleProcessTreeTest, CallReturnsOnceTheProgramsWholeTreeHasEnded) {
  ResetModuleStateForTesting();
  const ScopedLaunchSettings wholeTree({.waitForProcessTree = true});
  wine_test::ChildEvents grandchild(L"simple_tree");
  watch = Watch{&grandchild};
  host::Boolean result = host::kFalse;
  {
    wine_test::ThreadTimer timer(100, &EndTheGrandchildOnceTheProgramHasGone);
    result =
        F_7_AB_1_RunholdSimple(wine_test::ChildCommandLineWith(L"spawn inside 30000 simple_tree"));
  }
  EXPECT_EQ(result, host::kTrue);
  EXPECT_TRUE(watch.sawProgramGoneAndGrandchildAlive);
  EXPECT_TRUE(watch.unitWaitedThen) << "the call ended with the program, not its tree";
  EXPECT_EQ(F_7_AB_1_RunholdSimpleExitCode().ToLong(), 0) << "the program's own code";
  EXPECT_EQ(F_7_AB_1_IsRunholdSimpleRunning(), host::kFalse);
}

}  // namespace
