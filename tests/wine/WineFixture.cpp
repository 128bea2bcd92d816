/*
 * Builds the windows, child command lines and process checks that the Wine tests share, on the
 * installed Win32 host and the system's own calls. The process checks each take a fresh list of
 * processes, so an answer holds for the moment of the call. Both helper windows depend on this
 * thread's message loop: CountingWindow counts a posted message when it is dispatched, and
 * MessageBoxCloser works from timer ticks that the loop of an open box delivers. PumpFor runs such
 * a loop for a test that has none of its own.
 */
#include "tests/wine/WineFixture.h"

#include <algorithm>
#include <utility>
#include <vector>

#include "host/win32/WideText.h"
#include "tests/win32support/ProcessList.h"

namespace wine_test {
namespace {

// A thread timer's callback gets no pointer of ours, so Tick finds the closer here. One closer may
// live at a time.
MessageBoxCloser* activeCloser = nullptr;

}  // namespace

TestForm MakeTestForm(forms::FormCreateArgs formArgs, std::function<void()> onTextBoxChange,
                      std::function<void()> onFramedTextBoxChange) {
  using namespace forms;
  TestForm made;
  // Replaces whatever size the caller set. At 96 DPI a pixel is 15 twips, so this is 318 by 367
  // pixels.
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

  // Shown last, so that the form appears with its controls in place.
  made.form->Show();
  return made;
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

host::Text ChildCommandLineFor(unsigned milliseconds, const std::wstring& tag) {
  // 500 with the tag "a" gives "500 a"; without a tag, "500" and no trailing space.
  return ChildCommandLineWith(std::to_wstring(milliseconds) + (tag.empty() ? L"" : L" " + tag));
}

host::Text ChildCommandLineWith(const std::wstring& arguments) {
  return host::win32::FromWide(win32_test::ChildCommandLine(arguments));
}

host::Text ChildCommandLineOfLength(std::size_t length) {
  // The last space starts a final argument, which the padding of x fills up to `length`. A
  // `length` shorter than the line so far would cut it instead.
  host::Text line = ChildCommandLineWith(L"length " + std::to_wstring(length) + L" ");
  line.resize(length, u'x');
  return line;
}

// Manual-reset events that start unset: once set they stay set, so it does not matter whether the
// setting or the wait comes first.
ChildEvents::ChildEvents(const std::wstring& tag)
    : alive_(::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_alive_" + tag).c_str())),
      quit_(::CreateEventW(nullptr, TRUE, FALSE, (L"runhold_child_quit_" + tag).c_str())) {}

bool ChildEvents::WaitAlive(DWORD milliseconds) const {
  return ::WaitForSingleObject(alive_.get(), milliseconds) == WAIT_OBJECT_0;
}

void ChildEvents::Quit() const { ::SetEvent(quit_.get()); }

host::win32::UniqueHandle OpenOwnRunningChild() {
  for (const win32_test::ListedProcess& listed : win32_test::ListedProcesses()) {
    if (listed.parentId != ::GetCurrentProcessId() ||
        ::lstrcmpiW(listed.exeName.c_str(), L"runheld_child.exe") != 0) {
      continue;
    }
    host::win32::UniqueHandle running(::OpenProcess(SYNCHRONIZE, FALSE, listed.id));
    // An ended process can still be opened while its id lasts. A wait of zero that times out shows
    // that this one still runs.
    if (running && ::WaitForSingleObject(running.get(), 0) == WAIT_TIMEOUT) return running;
  }
  return {};
}

void FailOneLaunch() {
  try {
    InstalledHost().LaunchProgram(u"Z:\\runheld\\no\\such\\program.exe");
  } catch (const host::RuntimeError&) {
  }
}

bool IsProcessListed(DWORD processId) {
  const std::vector<win32_test::ListedProcess> listed = win32_test::ListedProcesses();
  return std::any_of(listed.begin(), listed.end(),
                     [processId](const win32_test::ListedProcess& p) { return p.id == processId; });
}

void WaitUntilItsIdCouldBeFreed(DWORD processId) {
  constexpr DWORD kListedAtMostMs = 10000;
  constexpr DWORD kIdLingersMs = 600;
  // The unsigned difference stays right when the tick count wraps: from 0xFFFFFFF0 to 0x10 is 32
  // ms. After 10 seconds the loop gives up, even if the process is still listed.
  const DWORD start = ::GetTickCount();
  while (IsProcessListed(processId) && ::GetTickCount() - start < kListedAtMostMs) ::Sleep(5);
  ::Sleep(kIdLingersMs);
}

bool IsDebuggerRunning() {
  const std::vector<win32_test::ListedProcess> listed = win32_test::ListedProcesses();
  return std::any_of(listed.begin(), listed.end(), [](const win32_test::ListedProcess& p) {
    return ::lstrcmpiW(p.exeName.c_str(), L"winedbg.exe") == 0;
  });
}

host::Variant Get(const host::ObjectRef& object, const host::Text& name) {
  return host::Current().GetPropertyByName(object, name);
}

void Set(const host::ObjectRef& object, const host::Text& name, const host::Variant& value) {
  host::Current().SetPropertyByName(object, name, value, host::kLocaleEnglishUs);
}

void PumpFor(DWORD milliseconds) {
  DWORD start = ::GetTickCount();
  for (;;) {
    // Messages end the wait early, so each round waits for what is left: 100 ms interrupted at 30
    // waits 70 more. The check before the subtraction keeps it from going below zero.
    DWORD elapsed = ::GetTickCount() - start;
    if (elapsed >= milliseconds) return;
    ::MsgWaitForMultipleObjects(0, nullptr, FALSE, milliseconds - elapsed, QS_ALLINPUT);
    InstalledHost().PumpEvents();
  }
}

CountingWindow::CountingWindow() {
  // A class name can be registered once in a process, so all instances share this atom.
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
  // Null for the messages that arrive during CreateWindowExW, before the constructor stores
  // `this`; they get the default handling.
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
  // With no window given the system chooses the timer's id, which the destructor needs. The box's
  // own modal loop dispatches the ticks, so they come while the code that opened it is blocked.
  timer_ = ::SetTimer(nullptr, 0, 50, &MessageBoxCloser::Tick);
}

MessageBoxCloser::~MessageBoxCloser() {
  ::KillTimer(nullptr, timer_);
  // KillTimer leaves a tick that is already queued; that one finds null here and does nothing.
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
  // TRUE goes on to the thread's next window. A hidden dialog is passed over, as it may be a box
  // already answered.
  if (::lstrcmpW(className, L"#32770") != 0 || !::IsWindowVisible(window)) return TRUE;
  auto* self = reinterpret_cast<MessageBoxCloser*>(closer);
  Box box;
  box.title = WindowTextOf(window);
  box.prompt = WindowTextOf(::GetDlgItem(window, 0xFFFF));
  box.owner = ::GetWindow(window, GW_OWNER);
  // False for a box without an owner too.
  box.ownerEnabled = box.owner != nullptr && ::IsWindowEnabled(box.owner);
  // Noted before the answer, which closes the box, and before the callback, which can thus find it
  // in Boxes(). The callback should not dispatch messages: the box is still visible, and another
  // tick would note it again.
  self->boxes_.push_back(box);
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
