// runheld_child <ms> [tag]          ends after <ms> milliseconds; with a tag it sets the
//                                   event "runhold_child_alive_<tag>" once it runs and
//                                   ends early when "runhold_child_quit_<tag>" is set, so
//                                   a test can see it still runs after a cancelled wait
// runheld_child exit <code> [ms]    ends with <code>, at once or after <ms>
// runheld_child crash               dies of an access violation
// runheld_child stamp <ms> <name>   after <ms>, writes the performance counter into the
//                                   shared memory <name> (made by the caller) and ends:
//                                   the caller times from its last moment
// runheld_child length <n> <pad>    ends with 0 when its command line is <n> characters
//                                   long, 4 when it is not (a line cut short shows)
//
// Exit codes: 0 done, 1 told to quit, 2 bad arguments, 3 no events or shared memory,
// 4 wrong length.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <cwchar>
#include <string>

#include "host/win32/UniqueHandle.h"

namespace {

constexpr int kDone = 0;
constexpr int kToldToQuit = 1;
constexpr int kBadArguments = 2;
constexpr int kNoSharedObject = 3;
constexpr int kWrongLength = 4;

bool ParseNumber(const wchar_t* text, DWORD& number) {
  wchar_t* end = nullptr;
  unsigned long value = std::wcstoul(text, &end, 10);
  if (end == text || *end != L'\0' || value >= INFINITE) return false;
  number = static_cast<DWORD>(value);
  return true;
}

int RunTagged(DWORD milliseconds, const std::wstring& tag) {
  const host::win32::UniqueHandle alive(
      ::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_alive_" + tag).c_str()));
  const host::win32::UniqueHandle quit(
      ::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_quit_" + tag).c_str()));
  if (!alive || !quit) return kNoSharedObject;
  ::SetEvent(alive.get());
  return ::WaitForSingleObject(quit.get(), milliseconds) == WAIT_OBJECT_0 ? kToldToQuit : kDone;
}

int StampAndEnd(DWORD milliseconds, const wchar_t* name) {
  const host::win32::UniqueHandle mapping(::OpenFileMappingW(FILE_MAP_WRITE, FALSE, name));
  if (!mapping) return kNoSharedObject;
  auto* stamp = static_cast<LONGLONG*>(
      ::MapViewOfFile(mapping.get(), FILE_MAP_WRITE, 0, 0, sizeof(LONGLONG)));
  if (stamp == nullptr) return kNoSharedObject;
  ::Sleep(milliseconds);
  LARGE_INTEGER now;
  ::QueryPerformanceCounter(&now);
  *stamp = now.QuadPart;
  // Ends without unmapping or any other clean-up, so the stamp is its last moment.
  ::ExitProcess(kDone);
}

int Crash() {
  volatile int* nowhere = nullptr;
  *nowhere = 1;
  return kDone;
}

int Run(int count, LPWSTR* arguments) {
  DWORD number = 0;
  const std::wstring mode = count >= 2 ? arguments[1] : L"";
  if (mode == L"exit" && (count == 3 || count == 4) && ParseNumber(arguments[2], number)) {
    DWORD milliseconds = 0;
    if (count == 4 && !ParseNumber(arguments[3], milliseconds)) return kBadArguments;
    ::Sleep(milliseconds);
    return static_cast<int>(number);
  }
  if (mode == L"crash" && count == 2) return Crash();
  if (mode == L"stamp" && count == 4 && ParseNumber(arguments[2], number)) {
    return StampAndEnd(number, arguments[3]);
  }
  if (mode == L"length" && count >= 3 && ParseNumber(arguments[2], number)) {
    return std::wcslen(::GetCommandLineW()) == number ? kDone : kWrongLength;
  }
  if ((count == 2 || count == 3) && ParseNumber(arguments[1], number)) {
    if (count == 3) return RunTagged(number, arguments[2]);
    ::Sleep(number);
    return kDone;
  }
  return kBadArguments;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return kBadArguments;
  const int exitCode = Run(count, arguments);
  ::LocalFree(arguments);
  return exitCode;
}
