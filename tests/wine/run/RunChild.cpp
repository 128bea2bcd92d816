/*
 * Gives the run tests their child program, scratch files and process checks. A test builds its
 * options with ChildWith, may hand a TemporaryFile's path to the child or to a stream, and reads
 * the file back once the run is over. For a run that starts further processes, IdsIn turns the
 * captured output into ids, which IsRunning probes and EndAll terminates.
 */
#include "tests/wine/run/RunChild.h"

#include <sstream>

#include "host/win32/UniqueHandle.h"
#include "tests/win32support/ThisProgram.h"

namespace wine_test {

runheld::RunOptions ChildWith(std::vector<std::wstring> arguments) {
  runheld::RunOptions options;
  options.program = win32_test::ChildPath();
  options.arguments = std::move(arguments);
  return options;
}

TemporaryFile::TemporaryFile(const std::wstring& name) {
  wchar_t folder[MAX_PATH] = {};
  ::GetTempPathW(MAX_PATH, folder);
  // The process id keeps test programs that run at once apart. Two objects of one name within a
  // process would still share a file.
  path_ =
      std::wstring(folder) + L"runheld_" + std::to_wstring(::GetCurrentProcessId()) + L"_" + name;
  ::DeleteFileW(path_.c_str());
}

TemporaryFile::~TemporaryFile() { ::DeleteFileW(path_.c_str()); }

void TemporaryFile::Write(const std::string& bytes) const {
  const host::win32::UniqueFileHandle file(::CreateFileW(
      path_.c_str(), GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  DWORD written = 0;
  ::WriteFile(file.get(), bytes.data(), static_cast<DWORD>(bytes.size()), &written, nullptr);
}

std::string TemporaryFile::Read() const {
  // Sharing writes as well lets this open a file that the test still holds open for writing.
  const host::win32::UniqueFileHandle file(::CreateFileW(path_.c_str(), GENERIC_READ,
                                                         FILE_SHARE_READ | FILE_SHARE_WRITE,
                                                         nullptr, OPEN_EXISTING, 0, nullptr));
  if (!file) return {};
  LARGE_INTEGER size{};
  ::GetFileSizeEx(file.get(), &size);
  std::string bytes(static_cast<std::size_t>(size.QuadPart), '\0');
  DWORD read = 0;
  for (std::size_t at = 0; at < bytes.size(); at += read) {
    // At most 16 MB a call, so 100 MB takes at least seven.
    const DWORD part = static_cast<DWORD>(std::min<std::size_t>(bytes.size() - at, 1 << 24));
    if (!::ReadFile(file.get(), &bytes[at], part, &read, nullptr) || read == 0) break;
  }
  return bytes;
}

bool IsRunning(DWORD processId) {
  const host::win32::UniqueHandle process(::OpenProcess(SYNCHRONIZE, FALSE, processId));
  // Opening proves nothing, since an ended process stays openable while a handle to it remains;
  // the zero wait asks whether it has ended.
  return process && ::WaitForSingleObject(process.get(), 0) == WAIT_TIMEOUT;
}

std::vector<DWORD> IdsIn(const std::string& lines) {
  std::vector<DWORD> ids;
  std::istringstream in(lines);
  for (DWORD id; in >> id;) ids.push_back(id);
  return ids;
}

void EndAll(const std::vector<DWORD>& ids) {
  for (const DWORD id : ids) {
    const host::win32::UniqueHandle process(
        ::OpenProcess(PROCESS_TERMINATE | SYNCHRONIZE, FALSE, id));
    // Termination is only begun by the call, hence the wait for the process to be gone.
    if (process && ::TerminateProcess(process.get(), 9))
      ::WaitForSingleObject(process.get(), 10000);
  }
}

}  // namespace wine_test
