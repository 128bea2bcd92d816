// The Wine under test runs without address randomization, as the rig starts it
// (scripts/lib/rig.sh, tests/on-desktop.sh). With randomization, about one 64-bit start
// in several thousand fails with 1359 before the program runs (docs/architecture.md,
// "Wine without address randomization"): a rig that lost the setting would fail a test
// somewhere now and then; this one fails at once.
#include <gtest/gtest.h>
#include <windows.h>

#include <cstdio>
#include <cstdlib>
#include <cstring>
#include <string>
#include <vector>

#include "host/win32/UniqueHandle.h"

namespace {

// The Linux personality flag that setarch -R sets and children inherit.
constexpr unsigned long kAddrNoRandomize = 0x0040000;

std::string FileText(const std::wstring& path) {
  const host::win32::UniqueFileHandle file(::CreateFileW(
      path.c_str(), GENERIC_READ, FILE_SHARE_READ, nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return "";
  char text[64] = {};
  DWORD read = 0;
  if (!::ReadFile(file.get(), text, sizeof(text) - 1, &read, nullptr)) return "";
  return std::string(text, read);
}

// The Linux folders under Z:\proc whose names are numbers (processes, or a process's
// threads).
std::vector<std::wstring> NumberedFolders(const std::wstring& folder) {
  std::vector<std::wstring> names;
  WIN32_FIND_DATAW found{};
  const host::win32::UniqueFindHandle search(::FindFirstFileW((folder + L"\\*").c_str(), &found));
  if (!search) return names;
  do {
    const std::wstring name = found.cFileName;
    if (name.find_first_not_of(L"0123456789") == std::wstring::npos) names.push_back(name);
  } while (::FindNextFileW(search.get(), &found));
  return names;
}

// Files are opened by the wineserver, so Z:\proc\self is the server's; this program's
// own Unix process is found by a name that Wine gives this thread's Unix thread as well.
std::wstring OwnUnixProcessFolder() {
  using SetThreadDescription = HRESULT(WINAPI*)(HANDLE, PCWSTR);
  const auto describe = reinterpret_cast<SetThreadDescription>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"kernel32.dll"), "SetThreadDescription")));
  if (describe == nullptr) return L"";
  // At most 15 characters reach Linux; the tick count tells apart programs of the same id
  // in the prefixes of the desktops that run beside this one.
  char name[16] = {};
  std::snprintf(name, sizeof(name), "rh%lx.%llx", ::GetCurrentProcessId(),
                ::GetTickCount64() & 0xffff);
  describe(::GetCurrentThread(), std::wstring(name, name + std::strlen(name)).c_str());
  std::vector<std::wstring> matches;
  for (const std::wstring& process : NumberedFolders(L"Z:\\proc")) {
    const std::wstring folder = L"Z:\\proc\\" + process;
    for (const std::wstring& thread : NumberedFolders(folder + L"\\task")) {
      if (FileText(folder + L"\\task\\" + thread + L"\\comm") == std::string(name) + "\n") {
        matches.push_back(folder);
        break;
      }
    }
  }
  return matches.size() == 1 ? matches.front() : L"";
}

TEST(AddressLayoutTest, WineRunsWithoutAddressRandomization) {
  const std::wstring folder = OwnUnixProcessFolder();
  ASSERT_FALSE(folder.empty()) << "this program's own Unix process was not found under Z:\\proc";
  const std::string personality = FileText(folder + L"\\personality");
  ASSERT_FALSE(personality.empty()) << "the personality of this program could not be read";
  const unsigned long flags = std::strtoul(personality.c_str(), nullptr, 16);
  EXPECT_NE(flags & kAddrNoRandomize, 0u)
      << "personality " << personality << ": started outside the rig's setarch -R";
}

}  // namespace
