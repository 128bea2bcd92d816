/*
 * Counts what the running process holds: handles, committed private memory, windows and threads.
 * Handles and threads come from lists of the whole system, filtered by the current process id;
 * windows are enumerated through callbacks, and memory is summed by walking the address space. The
 * counts share no state, so they can be taken in any order.
 */
#include "tests/win32support/ProcessProbe.h"

#include <windows.h>
// Needs windows.h first.
#include <tlhelp32.h>

#include <vector>

#include "host/win32/UniqueHandle.h"

namespace probe {
namespace {

constexpr ULONG kSystemHandleInformation = 16;
constexpr LONG kStatusInfoLengthMismatch = static_cast<LONG>(0xC0000004);

struct SystemHandleEntry {
  ULONG ownerProcessId;
  BYTE objectType;
  BYTE flags;
  USHORT handleValue;
  PVOID object;
  ULONG grantedAccess;
};
struct SystemHandleTable {
  // Stands for `count` entries in a row: the system writes them on past the struct's end, so an
  // index above 0 lies in the query's buffer, not in this type.
  ULONG count;
  SystemHandleEntry entries[1];
};
using NtQuerySystemInformationFn = LONG(WINAPI*)(ULONG, PVOID, ULONG, PULONG);

BOOL CALLBACK CountChild(HWND, LPARAM count) {
  ++*reinterpret_cast<std::uint32_t*>(count);
  return TRUE;
}

BOOL CALLBACK CountIfOwn(HWND window, LPARAM count) {
  DWORD owner = 0;
  ::GetWindowThreadProcessId(window, &owner);
  if (owner != ::GetCurrentProcessId()) return TRUE;
  ++*reinterpret_cast<std::uint32_t*>(count);
  ::EnumChildWindows(window, &CountChild, count);
  return TRUE;
}

}  // namespace

std::optional<std::uint32_t> OwnHandleCount() {
  auto query = reinterpret_cast<NtQuerySystemInformationFn>(reinterpret_cast<void*>(
      ::GetProcAddress(::GetModuleHandleW(L"ntdll.dll"), "NtQuerySystemInformation")));
  if (query == nullptr) return std::nullopt;
  std::vector<unsigned char> buffer(64 * 1024);
  for (;;) {
    ULONG needed = 0;
    LONG status =
        query(kSystemHandleInformation, buffer.data(), static_cast<ULONG>(buffer.size()), &needed);
    // The table's size is not known beforehand and changes as processes open handles, so the
    // buffer doubles, 64 KB to 128 KB to 256 KB, until the table fits.
    if (status == kStatusInfoLengthMismatch) {
      buffer.resize(buffer.size() * 2);
      continue;
    }
    if (status < 0) return std::nullopt;
    break;
  }
  const auto* table = reinterpret_cast<const SystemHandleTable*>(buffer.data());
  std::uint32_t own = 0;
  for (ULONG i = 0; i < table->count; ++i) {
    if (table->entries[i].ownerProcessId == ::GetCurrentProcessId()) ++own;
  }
  return own;
}

std::uint64_t CommittedPrivateBytes() {
  std::uint64_t committed = 0;
  MEMORY_BASIC_INFORMATION region{};
  // The next address is the end of the region just read: base 0x10000 with size 0x2000 leads to
  // 0x12000. VirtualQuery fails past the last user address, which ends the walk.
  for (auto* address = static_cast<const char*>(nullptr);
       ::VirtualQuery(address, &region, sizeof(region)) == sizeof(region);
       address = static_cast<const char*>(region.BaseAddress) + region.RegionSize) {
    if (region.State == MEM_COMMIT && region.Type == MEM_PRIVATE) committed += region.RegionSize;
    if (region.RegionSize == 0) break;
  }
  return committed;
}

std::uint32_t OwnWindowCount() {
  std::uint32_t count = 0;
  ::EnumWindows(&CountIfOwn, reinterpret_cast<LPARAM>(&count));
  return count;
}

std::uint32_t OwnThreadCount() {
  const host::win32::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPTHREAD, 0));
  if (!snapshot) return 0;
  std::uint32_t count = 0;
  THREADENTRY32 entry{};
  // Thread32First fails unless dwSize is set beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Thread32First(snapshot.get(), &entry); more;
       more = ::Thread32Next(snapshot.get(), &entry)) {
    if (entry.th32OwnerProcessID == ::GetCurrentProcessId()) ++count;
  }
  return count;
}

}  // namespace probe
