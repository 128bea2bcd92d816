/*
 * Carries out the run's requests with Win32 calls and keeps no state between them. Start does the
 * main work: it opens the child's streams, prepares the startup data, environment and command
 * line, creates the process, puts it in a job when asked, and hands process, job and pipes over to
 * a Win32Program. Until that handover local owners hold everything, so a failed step can simply
 * return null. The other methods are short queries about the environment, folders, messages, time
 * and error texts.
 */
#include "run/win32/Win32System.h"

#include <windows.h>

#include <utility>
#include <vector>

#include "host/win32/AnsiCodePage.h"
#include "host/win32/ProcessTree.h"
#include "host/win32/PumpPass.h"
#include "host/win32/UniqueHandle.h"
#include "run/win32/ChildStreams.h"
#include "run/win32/Win32Program.h"

namespace runheld::win32 {
namespace {

using host::win32::ProcessTree;
using host::win32::UniqueHandle;
using host::win32::UniqueProcessInformation;

// SW_ value of each StartWindow but kDefault.
WORD ShowCommandOf(StartWindow window) {
  switch (window) {
    // Start does not ask for kDefault; it leaves STARTF_USESHOWWINDOW off instead.
    case StartWindow::kDefault:
    case StartWindow::kNormal:
      return SW_SHOWNORMAL;
    case StartWindow::kHidden:
      return SW_HIDE;
    case StartWindow::kMinimized:
      return SW_SHOWMINIMIZED;
    case StartWindow::kMaximized:
      return SW_SHOWMAXIMIZED;
    case StartWindow::kNormalNoFocus:
      return SW_SHOWNOACTIVATE;
    case StartWindow::kMinimizedNoFocus:
      return SW_SHOWMINNOACTIVE;
  }
  return SW_SHOWNORMAL;
}

// The entries one after another, each ended by a zero, and one more zero at the end.
std::vector<wchar_t> EnvironmentBlockOf(const std::vector<std::wstring>& entries) {
  // The entries A=1 and B=2 become "A=1", zero, "B=2", zero, zero.
  std::vector<wchar_t> block;
  for (const std::wstring& entry : entries) {
    block.insert(block.end(), entry.begin(), entry.end());
    block.push_back(L'\0');
  }
  // With no entries the loop adds no zero, and an empty block still needs two.
  if (block.empty()) block.push_back(L'\0');
  block.push_back(L'\0');
  return block;
}

// The handles that the program inherits: only those (PROC_THREAD_ATTRIBUTE_HANDLE_LIST),
// not every inheritable handle that another thread of ours has open meanwhile.
class InheritedHandles {
 public:
  explicit InheritedHandles(std::vector<HANDLE> handles) : handles_(std::move(handles)) {
    // The first call is expected to fail; it only reports how many bytes the list needs.
    SIZE_T size = 0;
    ::InitializeProcThreadAttributeList(nullptr, 1, 0, &size);
    storage_.resize(size);
    auto* list = reinterpret_cast<LPPROC_THREAD_ATTRIBUTE_LIST>(storage_.data());
    if (!::InitializeProcThreadAttributeList(list, 1, 0, &size)) return;
    // Set only once the list is initialized, because the destructor deletes whatever list_ points
    // to.
    list_ = list;
    if (!::UpdateProcThreadAttribute(list_, 0, PROC_THREAD_ATTRIBUTE_HANDLE_LIST, handles_.data(),
                                     handles_.size() * sizeof(HANDLE), nullptr, nullptr)) {
      ::DeleteProcThreadAttributeList(list_);
      list_ = nullptr;
    }
  }
  ~InheritedHandles() {
    if (list_ != nullptr) ::DeleteProcThreadAttributeList(list_);
  }
  // list_ points into storage_, so a copy would refer to the other object's memory and delete its
  // list a second time.
  InheritedHandles(const InheritedHandles&) = delete;
  InheritedHandles& operator=(const InheritedHandles&) = delete;

  LPPROC_THREAD_ATTRIBUTE_LIST List() const { return list_; }

 private:
  // The attribute list refers to this array rather than copying it, so the array must stay in
  // place until the process has been created and the list deleted.
  std::vector<HANDLE> handles_;
  std::vector<unsigned char> storage_;
  LPPROC_THREAD_ATTRIBUTE_LIST list_ = nullptr;
};

}  // namespace

std::vector<std::wstring> Win32System::OwnEnvironment() {
  std::vector<std::wstring> entries;
  wchar_t* block = ::GetEnvironmentStringsW();
  if (block == nullptr) return entries;
  // An empty entry marks the end of the block. Each step passes the text and its zero, so "A=1"
  // moves on by 4. The system's hidden entries that begin with "=" are kept as well.
  for (const wchar_t* entry = block; *entry != L'\0';) {
    entries.emplace_back(entry);
    entry += entries.back().size() + 1;
  }
  ::FreeEnvironmentStringsW(block);
  return entries;
}

// Compares by character code without regard to case or the user's language, so Path and PATH are
// one variable. A failed comparison counts as different.
bool Win32System::SameVariableName(const std::wstring& a, const std::wstring& b) {
  return ::CompareStringOrdinal(a.c_str(), static_cast<int>(a.size()), b.c_str(),
                                static_cast<int>(b.size()), TRUE) == CSTR_EQUAL;
}

// Gives 0 for a folder, ERROR_DIRECTORY for something else that exists, and otherwise the system's
// error for the path.
std::uint32_t Win32System::CheckFolder(const std::wstring& path) {
  const DWORD attributes = ::GetFileAttributesW(path.c_str());
  if (attributes == INVALID_FILE_ATTRIBUTES) return ::GetLastError();
  return (attributes & FILE_ATTRIBUTE_DIRECTORY) != 0 ? 0 : ERROR_DIRECTORY;
}

std::unique_ptr<detail::StartedProgram> Win32System::Start(const detail::StartRequest& request,
                                                           detail::StartFailure& failure) {
  ChildStreams streams;
  if (!streams.Open(request, failure)) return nullptr;

  STARTUPINFOEXW startup{};
  // This size must agree with the creation flags: it grows to that of STARTUPINFOEXW only together
  // with EXTENDED_STARTUPINFO_PRESENT.
  startup.StartupInfo.cb = sizeof(startup.StartupInfo);
  if (request.window != StartWindow::kDefault) {
    startup.StartupInfo.dwFlags |= STARTF_USESHOWWINDOW;
    startup.StartupInfo.wShowWindow = ShowCommandOf(request.window);
  }
  DWORD creation = CREATE_UNICODE_ENVIRONMENT;
  // Suspended while it joins its job, so that nothing it starts escapes the job.
  if (request.inJob) creation |= CREATE_SUSPENDED;
  // Declared out here because the attribute list must outlive the block that fills it, up to the
  // CreateProcessW call.
  std::unique_ptr<InheritedHandles> inherited;
  if (streams.Redirected()) {
    // The flag covers all three handles at once, so each is set even when a single stream is
    // redirected.
    startup.StartupInfo.dwFlags |= STARTF_USESTDHANDLES;
    startup.StartupInfo.hStdInput = streams.ChildEnd(0);
    startup.StartupInfo.hStdOutput = streams.ChildEnd(1);
    startup.StartupInfo.hStdError = streams.ChildEnd(2);
    inherited = std::make_unique<InheritedHandles>(streams.Inherited());
    if (inherited->List() != nullptr) {
      startup.lpAttributeList = inherited->List();
      startup.StartupInfo.cb = sizeof(startup);
      creation |= EXTENDED_STARTUPINFO_PRESENT;
    }
  }
  std::vector<wchar_t> environment;
  if (request.environment) environment = EnvironmentBlockOf(*request.environment);
  // CreateProcessW may write into the command line.
  std::vector<wchar_t> commandLine(request.commandLine.begin(), request.commandLine.end());
  commandLine.push_back(L'\0');

  UniqueProcessInformation started;
  // With no application name given, the system finds the program from the start of the command
  // line. A null environment gives the child a copy of ours, while a list that is present but
  // empty gives it an empty one.
  const BOOL ok = ::CreateProcessW(
      nullptr, commandLine.data(), nullptr, nullptr, streams.Redirected() ? TRUE : FALSE, creation,
      request.environment ? environment.data() : nullptr,
      request.workingDirectory.empty() ? nullptr : request.workingDirectory.c_str(),
      &startup.StartupInfo, started.put());
  if (!ok) {
    // The error is read at once, before the destructors of the locals can change it.
    failure = {Problem::kProgram, ::GetLastError()};
    return nullptr;
  }
  // A reader sees the end of its pipe only when every write handle is closed, so as long as we
  // held our copy of the child's end, the output would never end.
  streams.CloseChildEnds();

  std::unique_ptr<ProcessTree> tree;
  if (request.inJob) {
    // Created suspended, the process runs none of its code before this call.
    tree = ProcessTree::HoldAndResume(started.get());
    if (!tree) {
      failure = {Problem::kProgram, ::GetLastError()};
      return nullptr;
    }
  }
  // These are read before the call below because C++ leaves the order of its arguments open, and
  // TakeProcess or TakeTransfers could otherwise run first.
  const DWORD processId = started.get().dwProcessId;
  const int output = streams.OutputTransfer();
  const int error = streams.ErrorTransfer();
  return std::make_unique<Win32Program>(started.TakeProcess(), processId, std::move(tree),
                                        request.waitForTree, streams.TakeTransfers(), output,
                                        error);
}

// The quit is left for the caller's own loop; marked as seen, it ends no further wait.
host::PumpEnd Win32System::PumpMessages(const RunOptions& options) {
  return host::win32::PumpOnePass(options.messageFilter, true);
}

// Milliseconds since the system started; in 64 bits they do not wrap after 49.7 days as the 32-bit
// count does.
std::uint64_t Win32System::Now() { return ::GetTickCount64(); }

std::uint32_t Win32System::LastError() { return ::GetLastError(); }

std::string Win32System::ToAnsi(const std::wstring& text) {
  return host::win32::ToAnsiCodePage(text.data(), static_cast<int>(text.size()));
}

std::wstring Win32System::ErrorText(std::uint32_t code) {
  wchar_t* text = nullptr;
  // The system allocates the buffer and stores its address in text, hence the cast and the
  // LocalFree. Inserts such as %1 stay as they are, since no arguments are passed for them. A code
  // without a message leaves length 0 and gives an empty string.
  const DWORD length = ::FormatMessageW(
      FORMAT_MESSAGE_ALLOCATE_BUFFER | FORMAT_MESSAGE_FROM_SYSTEM | FORMAT_MESSAGE_IGNORE_INSERTS,
      nullptr, code, 0, reinterpret_cast<wchar_t*>(&text), 0, nullptr);
  std::wstring message(text != nullptr ? text : L"", length);
  if (text != nullptr) ::LocalFree(text);
  // System messages end with a line break: "Access is denied.\r\n" becomes "Access is denied.",
  // while breaks inside a message stay.
  while (!message.empty() &&
         (message.back() == L'\n' || message.back() == L'\r' || message.back() == L' ')) {
    message.pop_back();
  }
  return message;
}

}  // namespace runheld::win32
