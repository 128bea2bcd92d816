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
// runhold_child report <file> [...]  opens a window as it was asked to and writes into
//                                   <file> (UTF-16, each entry ended by a zero) its
//                                   current directory, the show command it was given,
//                                   whether the window is minimized, maximized and
//                                   visible, then its arguments three times: the count
//                                   and each as CommandLineToArgvW splits them, as the
//                                   C run time does, and as CommandLineToArgvW splits
//                                   GetCommandLineA (what an ANSI program reads)
// runhold_child send <window> <ms>  for <ms>, every 20 to 60 ms sends the message
//                                   WM_APP + 1 to <window> (a decimal handle), the
//                                   performance counter as it sends in wParam (low 32
//                                   bits) and lParam (high): the receiver times the
//                                   delay of a message sent from another process
// runhold_child spawn <inside|outside> <ms> <tag>
//                                   starts "runhold_child <ms> <tag>" (outside: away
//                                   from any job it is in) and ends at once
// runheld_child env <name>...     writes "<name>=<value>" for each variable, or "<name>"
//                                   alone for one it lacks, a line each (UTF-8), to its
//                                   standard output
// runheld_child write <out> <err>  writes <err> bytes to its standard error, then <out>
//                                   bytes to its standard output, each PatternByte's
//                                   (a caller that reads one stream first is left waiting)
// runheld_child echo               copies its standard input to its standard output
// runheld_child tree <n> <ms>      starts <n> children that run <ms> (not inheriting its
//                                   streams), writes their process ids to its standard
//                                   output, a line each, then runs <ms> itself
//
// Exit codes: 0 done, 1 told to quit, 2 bad arguments, 3 no events or shared memory,
// 4 wrong length, 5 a report or a start that failed.
#include <windows.h>
// Needs windows.h first.
#include <shellapi.h>

#include <cstdlib>
#include <cwchar>
#include <string>
#include <vector>

#include "host/win32/UniqueHandle.h"
#include "tests/win32support/StreamPattern.h"

namespace {

constexpr int kDone = 0;
constexpr int kToldToQuit = 1;
constexpr int kBadArguments = 2;
constexpr int kNoSharedObject = 3;
constexpr int kWrongLength = 4;
constexpr int kFailed = 5;

int showCommand = SW_SHOWDEFAULT;  // what wWinMain was given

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

std::wstring Flag(bool value) { return value ? L"1" : L"0"; }

// What a program built for the ANSI entry points receives: the system's conversion of
// the command line into the code page (best fit included), split by the usual rules
// (read back into UTF-16 first, which keeps every ASCII character of it where it is).
bool AddAnsiSplit(std::vector<std::wstring>& entries) {
  const char* ansi = ::GetCommandLineA();
  const int length = ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, nullptr, 0);
  if (length <= 0) return false;
  std::wstring wide(static_cast<std::size_t>(length), L'\0');
  ::MultiByteToWideChar(CP_ACP, 0, ansi, -1, &wide[0], length);
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(wide.c_str(), &count);
  if (arguments == nullptr) return false;
  entries.push_back(std::to_wstring(count));
  for (int i = 0; i < count; ++i) entries.push_back(arguments[i]);
  ::LocalFree(arguments);
  return true;
}

int Report(const wchar_t* file, int count, LPWSTR* arguments) {
  std::vector<std::wstring> entries;
  wchar_t directory[MAX_PATH * 2] = {};
  ::GetCurrentDirectoryW(MAX_PATH * 2, directory);
  entries.push_back(directory);
  entries.push_back(std::to_wstring(showCommand));
  HWND window =
      ::CreateWindowExW(0, L"STATIC", L"runhold_child", WS_OVERLAPPEDWINDOW, CW_USEDEFAULT,
                        CW_USEDEFAULT, 200, 100, nullptr, nullptr, nullptr, nullptr);
  if (window == nullptr) return kFailed;
  ::ShowWindow(window, showCommand);
  entries.push_back(Flag(::IsIconic(window)));
  entries.push_back(Flag(::IsZoomed(window)));
  entries.push_back(Flag(::IsWindowVisible(window)));
  ::DestroyWindow(window);
  entries.push_back(std::to_wstring(count));
  for (int i = 0; i < count; ++i) entries.push_back(arguments[i]);
  entries.push_back(std::to_wstring(__argc));
  for (int i = 0; i < __argc; ++i) entries.push_back(__wargv[i]);
  if (!AddAnsiSplit(entries)) return kFailed;

  std::wstring written;
  for (const std::wstring& entry : entries) written += entry + L'\0';
  const host::win32::UniqueFileHandle out(::CreateFileW(
      file, GENERIC_WRITE, 0, nullptr, CREATE_ALWAYS, FILE_ATTRIBUTE_NORMAL, nullptr));
  if (!out) return kFailed;
  DWORD done = 0;
  const auto bytes = static_cast<DWORD>(written.size() * sizeof(wchar_t));
  return ::WriteFile(out.get(), written.data(), bytes, &done, nullptr) && done == bytes ? kDone
                                                                                        : kFailed;
}

int Spawn(bool outsideJob, const wchar_t* milliseconds, const wchar_t* tag) {
  wchar_t self[MAX_PATH] = {};
  if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return kFailed;
  std::wstring line = L"\"" + std::wstring(self) + L"\" " + milliseconds + L" " + tag;
  STARTUPINFOW startup{};
  startup.cb = sizeof(startup);
  host::win32::UniqueProcessInformation started;
  const DWORD creation = outsideJob ? CREATE_BREAKAWAY_FROM_JOB : 0;
  return ::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, creation, nullptr, nullptr,
                          &startup, started.put())
             ? kDone
             : kFailed;
}

bool WriteAll(HANDLE to, const char* bytes, std::size_t count) {
  while (count > 0) {
    DWORD done = 0;
    const DWORD part = count > 65536 ? 65536 : static_cast<DWORD>(count);
    if (!::WriteFile(to, bytes, part, &done, nullptr) || done == 0) return false;
    bytes += done;
    count -= done;
  }
  return true;
}

bool WriteUtf8(HANDLE to, const std::wstring& text) {
  const int size = ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()),
                                         nullptr, 0, nullptr, nullptr);
  std::string bytes(static_cast<std::size_t>(size), '\0');
  ::WideCharToMultiByte(CP_UTF8, 0, text.data(), static_cast<int>(text.size()), &bytes[0], size,
                        nullptr, nullptr);
  return WriteAll(to, bytes.data(), bytes.size());
}

int WriteVariables(int count, LPWSTR* arguments) {
  std::wstring lines;
  for (int i = 2; i < count; ++i) {
    lines += arguments[i];
    std::wstring value(32767, L'\0');
    // An empty value gives 0 too, and leaves the last error as it was.
    ::SetLastError(ERROR_SUCCESS);
    const DWORD length =
        ::GetEnvironmentVariableW(arguments[i], &value[0], static_cast<DWORD>(value.size()));
    if (length != 0 || ::GetLastError() != ERROR_ENVVAR_NOT_FOUND) {
      lines += L"=" + value.substr(0, length);
    }
    lines += L"\n";
  }
  return WriteUtf8(::GetStdHandle(STD_OUTPUT_HANDLE), lines) ? kDone : kFailed;
}

int WriteStreams(DWORD outputBytes, DWORD errorBytes) {
  std::string pattern(1 << 20, '\0');
  auto write = [&](HANDLE to, DWORD total, int stream) {
    for (DWORD at = 0; at < total;) {
      const DWORD part =
          total - at < pattern.size() ? total - at : static_cast<DWORD>(pattern.size());
      for (DWORD i = 0; i < part; ++i) pattern[i] = win32_test::PatternByte(stream, at + i);
      if (!WriteAll(to, pattern.data(), part)) return false;
      at += part;
    }
    return true;
  };
  return write(::GetStdHandle(STD_ERROR_HANDLE), errorBytes, 2) &&
                 write(::GetStdHandle(STD_OUTPUT_HANDLE), outputBytes, 1)
             ? kDone
             : kFailed;
}

int Echo() {
  std::vector<char> buffer(65536);
  DWORD read = 0;
  while (::ReadFile(::GetStdHandle(STD_INPUT_HANDLE), buffer.data(),
                    static_cast<DWORD>(buffer.size()), &read, nullptr) &&
         read > 0) {
    if (!WriteAll(::GetStdHandle(STD_OUTPUT_HANDLE), buffer.data(), read)) return kFailed;
  }
  return kDone;
}

int StartTree(DWORD children, const wchar_t* milliseconds) {
  wchar_t self[MAX_PATH] = {};
  if (::GetModuleFileNameW(nullptr, self, MAX_PATH) == 0) return kFailed;
  std::wstring ids;
  for (DWORD i = 0; i < children; ++i) {
    std::wstring line = L"\"" + std::wstring(self) + L"\" " + milliseconds;
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    host::win32::UniqueProcessInformation started;
    if (!::CreateProcessW(nullptr, &line[0], nullptr, nullptr, FALSE, 0, nullptr, nullptr, &startup,
                          started.put())) {
      return kFailed;
    }
    ids += std::to_wstring(started.get().dwProcessId) + L"\n";
  }
  if (!WriteUtf8(::GetStdHandle(STD_OUTPUT_HANDLE), ids)) return kFailed;
  DWORD wait = 0;
  ParseNumber(milliseconds, wait);
  ::Sleep(wait);
  return kDone;
}

int SendStamped(HWND window, DWORD milliseconds) {
  const ULONGLONG end = ::GetTickCount64() + milliseconds;
  for (unsigned sequence = 0; ::GetTickCount64() < end; ++sequence) {
    ::Sleep(20 + (sequence * 17) % 41);
    LARGE_INTEGER now;
    ::QueryPerformanceCounter(&now);
    const auto stamp = static_cast<ULONGLONG>(now.QuadPart);
    ::SendMessageW(window, WM_APP + 1, static_cast<WPARAM>(stamp & 0xFFFFFFFFu),
                   static_cast<LPARAM>(stamp >> 32));
  }
  return kDone;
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
  if (mode == L"report" && count >= 3) return Report(arguments[2], count, arguments);
  DWORD window = 0;
  if (mode == L"send" && count == 4 && ParseNumber(arguments[2], window) &&
      ParseNumber(arguments[3], number)) {
    return SendStamped(reinterpret_cast<HWND>(static_cast<ULONG_PTR>(window)), number);
  }
  if (mode == L"spawn" && count == 5 && ParseNumber(arguments[3], number)) {
    const std::wstring where = arguments[2];
    if (where != L"inside" && where != L"outside") return kBadArguments;
    return Spawn(where == L"outside", arguments[3], arguments[4]);
  }
  if (mode == L"env") return WriteVariables(count, arguments);
  DWORD second = 0;
  if (mode == L"write" && count == 4 && ParseNumber(arguments[2], number) &&
      ParseNumber(arguments[3], second)) {
    return WriteStreams(number, second);
  }
  if (mode == L"echo" && count == 2) return Echo();
  if (mode == L"tree" && count == 4 && ParseNumber(arguments[2], number) &&
      ParseNumber(arguments[3], second)) {
    return StartTree(number, arguments[3]);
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

// Wide, so that the C run time's own split of the command line (__wargv) is wide too.
int WINAPI wWinMain(HINSTANCE, HINSTANCE, LPWSTR, int show) {
  showCommand = show;
  int count = 0;
  LPWSTR* arguments = ::CommandLineToArgvW(::GetCommandLineW(), &count);
  if (arguments == nullptr) return kBadArguments;
  const int exitCode = Run(count, arguments);
  ::LocalFree(arguments);
  return exitCode;
}
