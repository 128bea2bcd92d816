// The owners of Win32 resources against the real system: what a started process leaves
// is all given back, a failure value is never taken for a resource, letting go keeps the
// last error, and an object selected into a device context leaves it as it found it.
#include <gtest/gtest.h>

#include <string>

#include "host/win32/UniqueHandle.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::win32::UniqueFileHandle;
using host::win32::UniqueFindHandle;
using host::win32::UniqueHandle;
using host::win32::UniqueProcessInformation;

UniqueProcessInformation StartChild(unsigned milliseconds) {
  std::wstring commandLine = host::win32::ToWide(wine_test::ChildCommandLineFor(milliseconds));
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  UniqueProcessInformation started;
  EXPECT_TRUE(::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                               nullptr, &startup, started.put()));
  return started;
}

TEST(OwnersTest, AStartedProcessLeavesNoHandleBehindWhetherItsHandleIsTakenOrNot) {
  const std::optional<std::uint32_t> before = wine_test::OwnHandleCount();
  if (!before) GTEST_SKIP() << "the system does not tell this process's handles";
  {
    UniqueProcessInformation started = StartChild(0);
    ASSERT_NE(started.get().hThread, nullptr);
    EXPECT_EQ(::WaitForSingleObject(started.get().hProcess, 10000), WAIT_OBJECT_0);
  }
  EXPECT_EQ(wine_test::OwnHandleCount(), before) << "left to the information";

  UniqueHandle process;
  {
    UniqueProcessInformation started = StartChild(0);
    process = started.TakeProcess();
    EXPECT_EQ(started.get().hProcess, nullptr);
  }
  // The taken handle outlives the information that held it.
  EXPECT_EQ(::WaitForSingleObject(process.get(), 10000), WAIT_OBJECT_0);
  process.reset();
  EXPECT_EQ(wine_test::OwnHandleCount(), before) << "the process handle taken";
}

TEST(OwnersTest, WhatAFailedCallLeavesIsNoResource) {
  WIN32_FIND_DATAW found{};
  const UniqueFindHandle search(::FindFirstFileW(L"Z:\\runheld\\no\\such\\*", &found));
  EXPECT_EQ(search.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(search);
  const UniqueFileHandle file(::CreateFileW(L"Z:\\runheld\\no\\such\\file", GENERIC_READ, 0,
                                            nullptr, OPEN_EXISTING, 0, nullptr));
  EXPECT_EQ(file.get(), INVALID_HANDLE_VALUE);
  EXPECT_FALSE(file);
  EXPECT_FALSE(UniqueFileHandle(nullptr));
  EXPECT_FALSE(UniqueHandle(::OpenProcess(SYNCHRONIZE, FALSE, 0)));
  // Released, a failure value stays what it was.
  EXPECT_EQ(UniqueFileHandle().release(), INVALID_HANDLE_VALUE);
  EXPECT_EQ(UniqueHandle().release(), nullptr);
}

// An owner let go on the way out of a failed call keeps that call's code, even when
// its own close fails (here: a handle closed behind its back).
TEST(OwnersTest, LettingGoKeepsTheCodeOfTheCallThatFailed) {
  const HANDLE event = ::CreateEventW(nullptr, TRUE, FALSE, nullptr);
  ASSERT_NE(event, nullptr);
  UniqueHandle owner(event);
  ::CloseHandle(event);
  ::SetLastError(ERROR_FILE_NOT_FOUND);
  owner.reset();
  EXPECT_EQ(::GetLastError(), static_cast<DWORD>(ERROR_FILE_NOT_FOUND));
}

TEST(OwnersTest, ASelectedObjectGivesItsPlaceBackToTheOneItReplaced) {
  const host::win32::UniqueDc dc(::CreateCompatibleDC(nullptr));
  const host::win32::UniqueBitmap bitmap(::CreateCompatibleBitmap(dc.get(), 4, 4));
  ASSERT_TRUE(dc && bitmap);
  const HGDIOBJ original = ::GetCurrentObject(dc.get(), OBJ_BITMAP);
  {
    const host::win32::SelectedObject selected(dc.get(), bitmap.get());
    EXPECT_TRUE(selected);
    EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BITMAP), bitmap.get());
  }
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BITMAP), original);
  {
    // Nothing to select: the context keeps what it has.
    const host::win32::SelectedObject selected(dc.get(), nullptr);
    EXPECT_FALSE(selected);
  }
  EXPECT_EQ(::GetCurrentObject(dc.get(), OBJ_BITMAP), original);
}

}  // namespace
