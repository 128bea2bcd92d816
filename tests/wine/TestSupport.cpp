/*
 * Supplies the wine tests with a ready form, plain windows, child processes to launch and ways to
 * wait on them. Waiting on the test's own thread goes through PumpFor, which keeps messages
 * flowing. Message boxes are answered by MessageBoxCloser from a timer on the same thread, as the
 * code that opened the box is blocked until then.
 */
#include "TestSupport.h"

#include <tlhelp32.h>

#include <utility>
#include <vector>

#include "host/win32/WideText.h"

namespace wine_test {
namespace {

// A timer callback receives no pointer of its own, so Tick finds the closer here. There is room
// for one at a time: a second closer would replace the first.
MessageBoxCloser* activeCloser = nullptr;

}  // namespace

// Any client size in formArgs is overwritten. Containers are made before what they hold, and the
// form is shown last, with its controls in place.
TestForm MakeTestForm(host::win32::forms::FormCreateArgs formArgs,
                      std::function<void()> onTextBoxChange,
                      std::function<void()> onFramedTextBoxChange) {
  using namespace host::win32::forms;
  TestForm made;
  formArgs.clientWidthTwips = 4770;
  formArgs.clientHeightTwips = 5505;
  made.form = Form::Create(std::move(formArgs));

  LabelCreateArgs label;
  label.caption = u"Label1";
  label.place = {240, 840, 4215, 375};
  made.label = Label::Create(*made.form, label);
  auto textBox = [](ControlContainer& container, host::Text text, TwipsRect place,
                    std::function<void()> onChange) {
    TextBoxCreateArgs args;
    args.text = std::move(text);
    args.place = place;
    args.onChange = std::move(onChange);
    return TextBox::Create(container, std::move(args));
  };
  made.textBox = textBox(*made.form, u"Text1", {240, 1320, 4215, 375}, std::move(onTextBoxChange));
  FrameCreateArgs frame;
  frame.caption = u"Frame1";
  frame.place = {240, 1920, 4335, 1215};
  made.frame = Frame::Create(*made.form, frame);
  made.framedTextBox =
      textBox(*made.frame, u"Inner", {240, 360, 3735, 375}, std::move(onFramedTextBoxChange));

  made.form->Show();
  return made;
}

std::wstring WindowTextOf(HWND window) {
  // The extra character is for the terminating null, which also keeps &text[0] valid for an empty
  // text. For "Text1" the buffer has 6 characters, 5 are copied, and the resize cuts it to 5.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

namespace {

HWND MakeStaticWindow(const wchar_t* text, HWND parent, DWORD style) {
  return ::CreateWindowExW(0, L"STATIC", text, style | WS_VISIBLE, 10, 10, 300, 200, parent,
                           nullptr, ::GetModuleHandleW(nullptr), nullptr);
}

}  // namespace

UniqueWindow MakeWindow(const wchar_t* text, DWORD style) {
  return UniqueWindow(MakeStaticWindow(text, nullptr, style | WS_OVERLAPPEDWINDOW));
}

HWND MakeChildWindow(const wchar_t* text, HWND parent, DWORD style) {
  return MakeStaticWindow(text, parent, style | WS_CHILD);
}

std::wstring ChildPath() {
  std::wstring path(MAX_PATH, L'\0');
  DWORD length = ::GetModuleFileNameW(nullptr, &path[0], static_cast<DWORD>(path.size()));
  path.resize(length);
  // Keeps the last separator and drops the file name, so the child is looked for beside the test
  // program. Without a separator, npos + 1 is 0 and the bare child name remains.
  path.erase(path.find_last_of(L"\\/") + 1);
  return path + L"runhold_child.exe";
}

host::Text ChildCommandLine(unsigned milliseconds, const std::wstring& tag) {
  // The quotes keep a path with spaces together as one argument.
  std::wstring commandLine = L"\"" + ChildPath() + L"\" " + std::to_wstring(milliseconds);
  if (!tag.empty()) commandLine += L" " + tag;
  return host::win32::FromWide(commandLine);
}

host::Text ChildCommandLineWith(const std::wstring& arguments) {
  return host::win32::FromWide(L"\"" + ChildPath() + L"\" " + arguments);
}

// Pads with x to exactly `length` UTF-16 units, quotes and path included. `length` has to be at
// least that of the unpadded line, or the resize cuts into it.
host::Text ChildCommandLineOfLength(std::size_t length) {
  host::Text line = ChildCommandLineWith(L"length " + std::to_wstring(length) + L" ");
  line.resize(length, u'x');
  return line;
}

// CreateEventW opens an event of that name if it already exists, so two processes using the same
// tag share the pair whichever comes first. Both are manual-reset and start unset: once set,
// alive_ satisfies every later wait too.
ChildEvents::ChildEvents(const std::wstring& tag)
    : alive_(::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_alive_" + tag).c_str())),
      quit_(::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_quit_" + tag).c_str())) {}

bool ChildEvents::WaitAlive(DWORD milliseconds) const {
  return ::WaitForSingleObject(alive_.get(), milliseconds) == WAIT_OBJECT_0;
}

void ChildEvents::Quit() const { ::SetEvent(quit_.get()); }

// Calls `visit` for each listed process until it returns true; gives whether it did.
bool AnyListedProcess(const std::function<bool(const PROCESSENTRY32W&)>& visit) {
  const host::win32::UniqueFileHandle snapshot(::CreateToolhelp32Snapshot(TH32CS_SNAPPROCESS, 0));
  if (!snapshot) return false;
  PROCESSENTRY32W entry{};
  // Process32FirstW fails unless the size is filled in beforehand.
  entry.dwSize = sizeof(entry);
  for (BOOL more = ::Process32FirstW(snapshot.get(), &entry); more;
       more = ::Process32NextW(snapshot.get(), &entry)) {
    if (visit(entry)) return true;
  }
  return false;
}

// Gives the first child of this process that is still running, or an empty handle. A process can
// be listed after it has ended, so each match is opened and waited on for 0 ms: a timeout means it
// still runs. SYNCHRONIZE is all the access that wait needs.
host::win32::UniqueHandle OpenOwnRunningChild() {
  host::win32::UniqueHandle running;
  AnyListedProcess([&running](const PROCESSENTRY32W& entry) {
    if (entry.th32ParentProcessID != ::GetCurrentProcessId() ||
        ::lstrcmpiW(entry.szExeFile, L"runhold_child.exe") != 0) {
      return false;
    }
    running.reset(::OpenProcess(SYNCHRONIZE, FALSE, entry.th32ProcessID));
    if (running && ::WaitForSingleObject(running.get(), 0) == WAIT_TIMEOUT) return true;
    running.reset();
    return false;
  });
  return running;
}

// Swallows the RuntimeError that a launch from a missing path raises; any other exception passes
// through.
void FailOneLaunch() {
  try {
    InstalledHost().LaunchProgram(u"Z:\\runheld\\no\\such\\program.exe");
  } catch (const host::RuntimeError&) {
  }
}

bool IsProcessListed(DWORD processId) {
  return AnyListedProcess(
      [processId](const PROCESSENTRY32W& entry) { return entry.th32ProcessID == processId; });
}

// Waits at most 10 seconds for the process to leave the list, looking every 5 ms, then 600 ms more
// in either case.
void WaitUntilItsIdCouldBeFreed(DWORD processId) {
  constexpr DWORD kListedAtMostMs = 10000;
  constexpr DWORD kIdLingersMs = 600;
  const DWORD start = ::GetTickCount();
  while (IsProcessListed(processId) && ::GetTickCount() - start < kListedAtMostMs) ::Sleep(5);
  ::Sleep(kIdLingersMs);
}

bool IsDebuggerRunning() {
  return AnyListedProcess([](const PROCESSENTRY32W& entry) {
    return ::lstrcmpiW(entry.szExeFile, L"winedbg.exe") == 0;
  });
}

void PumpFor(DWORD milliseconds) {
  DWORD start = ::GetTickCount();
  for (;;) {
    // Unsigned subtraction stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
    // ms. Returning once the time is up also keeps the remaining wait below from going under zero.
    DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    InstalledHost().PumpEvents();
  }
}

CountingWindow::CountingWindow() {
  // A window class can be registered only once under its name, so the static keeps the atom for
  // every later CountingWindow.
  static const ATOM windowClass = [] {
    WNDCLASSEXW description{};
    description.cbSize = sizeof(description);
    description.lpfnWndProc = &CountingWindow::WindowProc;
    description.hInstance = ::GetModuleHandleW(nullptr);
    description.lpszClassName = L"RunheldCountingWindow";
    return ::RegisterClassExW(&description);
  }();
  window_ =
      ::CreateWindowExW(0, reinterpret_cast<LPCWSTR>(static_cast<ULONG_PTR>(windowClass)), L"", 0,
                        0, 0, 0, 0, HWND_MESSAGE, nullptr, ::GetModuleHandleW(nullptr), nullptr);
  ::SetWindowLongPtrW(window_, GWLP_USERDATA, reinterpret_cast<LONG_PTR>(this));
}

CountingWindow::~CountingWindow() { ::DestroyWindow(window_); }

void CountingWindow::PostWmApp(WPARAM wParam) const { ::PostMessageW(window_, WM_APP, wParam, 0); }

LRESULT CALLBACK CountingWindow::WindowProc(HWND window, UINT message, WPARAM wParam,
                                            LPARAM lParam) {
  // Messages sent during creation arrive before the constructor has stored `this`, so the pointer
  // can still be null and they take the default path.
  auto* self = reinterpret_cast<CountingWindow*>(::GetWindowLongPtrW(window, GWLP_USERDATA));
  if (message == WM_APP && self != nullptr) {
    ++self->dispatched_;
    return 0;
  }
  return ::DefWindowProcW(window, message, wParam, lParam);
}

MessageBoxCloser::MessageBoxCloser(int button, std::function<void()> whileOpen)
    : button_(button), whileOpen_(std::move(whileOpen)) {
  activeCloser = this;
  // A message box runs its own message loop, which dispatches this timer too; that is how the box
  // gets answered while its caller waits. With no window given, the system picks the timer's id,
  // which the destructor needs.
  timer_ = ::SetTimer(nullptr, 0, 50, &MessageBoxCloser::Tick);
}

MessageBoxCloser::~MessageBoxCloser() {
  ::KillTimer(nullptr, timer_);
  activeCloser = nullptr;
}

void CALLBACK MessageBoxCloser::Tick(HWND, UINT, UINT_PTR, DWORD) {
  if (activeCloser != nullptr) {
    ::EnumThreadWindows(::GetCurrentThreadId(), &MessageBoxCloser::InspectWindow,
                        reinterpret_cast<LPARAM>(activeCloser));
  }
}

BOOL CALLBACK MessageBoxCloser::InspectWindow(HWND window, LPARAM closer) {
  wchar_t className[16] = {};
  ::GetClassNameW(window, className, 16);
  // #32770 is the system's dialog class, which message boxes use. Returning TRUE moves the
  // enumeration on to the thread's next window.
  if (::lstrcmpW(className, L"#32770") != 0 || !::IsWindowVisible(window)) return TRUE;
  auto* self = reinterpret_cast<MessageBoxCloser*>(closer);
  // Everything is read before the button is pressed, because the window is going away afterwards.
  // 0xFFFF is the id of a message box's text.
  Box box;
  box.title = WindowTextOf(window);
  box.prompt = WindowTextOf(::GetDlgItem(window, 0xFFFF));
  box.owner = ::GetWindow(window, GW_OWNER);
  box.ownerEnabled = box.owner != nullptr && ::IsWindowEnabled(box.owner);
  self->boxes_.push_back(box);
  // Runs while the box is still open and already noted in boxes_.
  if (self->whileOpen_) self->whileOpen_();
  // Hides the box at once, so that the next tick does not take it again.
  if (self->button_ == kCloseButton) {
    ::SendMessageW(window, WM_CLOSE, 0, 0);
  } else {
    ::SendMessageW(window, WM_COMMAND, MAKEWPARAM(self->button_, BN_CLICKED), 0);
  }
  return TRUE;
}

}  // namespace wine_test
