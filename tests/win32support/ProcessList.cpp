/*
 * Copies a Toolhelp snapshot of the process table into a vector; the snapshot handle's owner
 * closes it on return.
 */
#include "tests/win32support/ProcessList.h"

#include <tlhelp32.h>

#include "host/win32/UniqueHandle.h"

namespace win32_test {

std::vector<ListedProcess> ListedProcesses() {
  std::vector<ListedProcess> processes;
  const host::win32::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return processes;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless dwSize holds the structure's size beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    processes.push_back({entry.th32ProcessID, entry.th32ParentProcessID, entry.szExeFile});
  }
  return processes;
}

}  // namespace win32_test
