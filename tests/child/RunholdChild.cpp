// runhold_child <ms> [tag]
//
// Ends after <ms> milliseconds. With a tag it sets the event "runhold_child_alive_<tag>"
// once it runs, and ends early when "runhold_child_quit_<tag>" is set: a test can see
// that it still runs after a cancelled wait, and then end it.
//
// Exit codes: 0 the time passed, 1 told to quit, 2 bad arguments, 3 no events.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <cwchar>
#include <string>

namespace {

constexpr int kTimePassed = 0;
constexpr int kToldToQuit = 1;
constexpr int kBadArguments = 2;
constexpr int kNoEvents = 3;

bool ParseMilliseconds(const wchar_t* text, DWORD& milliseconds) {
  wchar_t* end = nullptr;
  unsigned long value = std::wcstoul(text, &end, 10);
  if (end == text || *end != L'\0' || value >= INFINITE) return false;
  milliseconds = static_cast<DWORD>(value);
  return true;
}

int RunTagged(DWORD milliseconds, const std::wstring& tag) {
  HANDLE alive = ::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_alive_" + tag).c_str());
  HANDLE quit = ::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_quit_" + tag).c_str());
  int exitCode = kNoEvents;
  if (alive != nullptr && quit != nullptr) {
    ::SetEvent(alive);
    exitCode =
        ::WaitForSingleObject(quit, milliseconds) == WAIT_OBJECT_0 ? kToldToQuit : kTimePassed;
  }
  if (quit != nullptr) ::CloseHandle(quit);
  if (alive != nullptr) ::CloseHandle(alive);
  return exitCode;
}

}  // namespace

int WINAPI WinMain(HINSTANCE, HINSTANCE, LPSTR, int) {
  int argumentCount = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &argumentCount);
  if (arguments == nullptr) return kBadArguments;
  int exitCode = kBadArguments;
  DWORD milliseconds = 0;
  if ((argumentCount == 2 || argumentCount == 3) && ParseMilliseconds(arguments[1], milliseconds)) {
    if (argumentCount == 3) {
      exitCode = RunTagged(milliseconds, arguments[2]);
    } else {
      ::Sleep(milliseconds);
      exitCode = kTimePassed;
    }
  }
  ::LocalFree(arguments);
  return exitCode;
}
