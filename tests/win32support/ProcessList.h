// The system's list of processes, as a snapshot.
#pragma once

#include <windows.h>

#include <string>
#include <vector>

namespace win32_test {

struct ListedProcess {
  DWORD id;
  DWORD parentId;
  std::wstring exeName;  // the file name alone
};

// Every process listed at the moment of the call; none when the system gives no list.
std::vector<ListedProcess> ListedProcesses();

}  // namespace win32_test
