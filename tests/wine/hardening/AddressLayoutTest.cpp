// The Wine under test runs without address randomization, as the rig starts it
// (scripts/lib/rig.sh, tests/on-desktop.sh). With randomization, about one 64-bit start
// in several thousand fails with 1359 before the program runs (docs/architecture.md,
// "Wine without address randomization"): a rig that lost the setting would fail a test
// somewhere now and then; this one fails at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdlib>
#include <string>

#include "host/win32/UniqueHandle.h"

namespace {

// The Linux personality flag that setarch -R sets and children inherit.
constexpr unsigned long kAddrNoRandomize = 0x0040000;

// This process's Linux personality, through Wine's Z: drive: the Windows process is the
// Unix one.
std::string OwnPersonality() {
  const host::win32::UniqueFileHandle file(::CreateFileW(L"Z:\\proc\\self\\personality",
                                                         GENERIC_READ, FILE_SHARE_READ, nullptr,
                                                         OPEN_EXISTING, 0, nullptr));
  if (!file) return "";
  char text[32] = {};
  DWORD read = 0;
  if (!::ReadFile(file.get(), text, sizeof(text) - 1, &read, nullptr)) return "";
  return std::string(text, read);
}

TEST(AddressLayoutTest, WineRunsWithoutAddressRandomization) {
  const std::string personality = OwnPersonality();
  ASSERT_FALSE(personality.empty()) << "Z:\\proc\\self\\personality could not be read";
  const unsigned long flags = std::strtoul(personality.c_str(), nullptr, 16);
  EXPECT_NE(flags & kAddrNoRandomize, 0u)
      << "personality " << personality << ": started outside the rig's setarch -R";
}

}  // namespace
