// A press that reaches the system's close-box loop through the host's pump, after a wait
// in which another program took the focus and the user brought the form back: the loop
// keeps the mouse until the user lets go. The focus move happened before the press, so
// it must not be read inside the loop, where it would cancel the loop's capture and
// leave it waiting for a release that goes elsewhere.
#include <gtest/gtest.h>

#include <atomic>
#include <string>
#include <thread>

#include "host/win32/UniqueHandle.h"
#include "tests/win32support/MouseInput.h"
#include "tests/wine/OwnFormTest.h"
#include "tests/wine/WineFixture.h"

namespace {

using host::win32::UniqueHandle;
using host::win32::UniqueProcessInformation;

constexpr DWORD kPatienceMs = 20000;
// A release's point (client coordinates) that is on no part of the form.
const LPARAM kFarAway = MAKELPARAM(-20000, -20000);

bool PollUntil(const std::function<bool()>& condition, DWORD timeoutMs = kPatienceMs) {
  const ULONGLONG deadline = ::GetTickCount64() + timeoutMs;
  while (!condition()) {
    if (::GetTickCount64() >= deadline) return false;
    ::Sleep(20);
  }
  return true;
}

HWND WindowInFrontOf(DWORD processId) {
  const HWND front = ::GetForegroundWindow();
  DWORD owner = 0;
  ::GetWindowThreadProcessId(front, &owner);
  return owner == processId ? front : nullptr;
}

// Where on the window's title bar the window says `hit` is.
POINT TitleBarPointWhere(HWND window, LRESULT hit) {
  RECT place{};
  ::GetWindowRect(window, &place);
  const int y = place.top + ::GetSystemMetrics(SM_CYFRAME) + ::GetSystemMetrics(SM_CYCAPTION) / 2;
  for (int x = place.right - 1; x > place.left; --x) {
    if (::SendMessageW(window, WM_NCHITTEST, 0, MAKELPARAM(x, y)) == hit) return {x - 2, y};
  }
  return {-1, -1};
}

GUITHREADINFO StateOf(DWORD thread) {
  GUITHREADINFO state{};
  state.cbSize = sizeof(state);
  if (!::GetGUIThreadInfo(thread, &state)) return {};
  return state;
}

void SendMouse(POINT point, DWORD flags) {
  INPUT input[] = {win32_test::MouseInputAt(point, 0), win32_test::MouseInputAt(point, flags)};
  ::SendInput(flags == 0 ? 1 : 2, input, sizeof(INPUT));
}

// Notepad, started to take the front from the form and closed at the end.
class FrontTaker {
 public:
  FrontTaker() {
    wchar_t folder[MAX_PATH] = {};
    ::GetSystemDirectoryW(folder, MAX_PATH);
    std::wstring commandLine = std::wstring(folder) + L"\\notepad.exe";
    STARTUPINFOW startup{};
    startup.cb = sizeof(startup);
    started_ = ::CreateProcessW(nullptr, &commandLine[0], nullptr, nullptr, FALSE, 0, nullptr,
                                nullptr, &startup, process_.put()) != FALSE;
  }
  ~FrontTaker() {
    if (!started_) return;
    for (HWND window = nullptr; (window = ::FindWindowExW(nullptr, window, L"Notepad", nullptr));) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner == process_.get().dwProcessId) ::PostMessageW(window, WM_CLOSE, 0, 0);
    }
    if (::WaitForSingleObject(process_.get().hProcess, 5000) != WAIT_OBJECT_0) {
      ::TerminateProcess(process_.get().hProcess, 1);
    }
  }
  FrontTaker(const FrontTaker&) = delete;
  FrontTaker& operator=(const FrontTaker&) = delete;

  bool Started() const { return started_; }
  // Its window moved off `point` (where the form is pressed), keeping the front: Notepad
  // opens where it last was, or where the system puts it in a new prefix, over the
  // form's title bar too, and the press would go to it.
  bool MoveOff(POINT point, HWND form) const {
    RECT place{};
    ::GetWindowRect(form, &place);
    for (HWND window = nullptr; (window = ::FindWindowExW(nullptr, window, L"Notepad", nullptr));) {
      DWORD owner = 0;
      ::GetWindowThreadProcessId(window, &owner);
      if (owner != process_.get().dwProcessId) continue;
      ::SetWindowPos(window, HWND_BOTTOM, place.right + 20, place.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE | SWP_ASYNCWINDOWPOS);
    }
    return PollUntil([&] { return ::GetAncestor(::WindowFromPoint(point), GA_ROOT) == form; });
  }
  // Once it has started and taken the front.
  bool WaitUntilInFront() const {
    ::WaitForInputIdle(process_.get().hProcess, kPatienceMs);
    return PollUntil([&] { return WindowInFrontOf(process_.get().dwProcessId) != nullptr; });
  }

 private:
  UniqueProcessInformation process_;
  bool started_ = false;
};

struct Gesture {
  const char* name;
  LRESULT where;  // the part of the title bar pressed
  bool drags;
  bool (*held)(const GUITHREADINFO& state, HWND form);
};

const Gesture kGestures[] = {
    {.name = "close box held",
     .where = HTCLOSE,
     .drags = false,
     .held = [](const GUITHREADINFO& state, HWND form) { return state.hwndCapture == form; }},
    {.name = "title bar held and dragged",
     .where = HTCAPTION,
     .drags = true,
     .held =
         [](const GUITHREADINFO& state, HWND form) {
           return (state.flags & GUI_INMOVESIZE) != 0 && state.hwndMoveSize == form;
         }},
};

class HeldAfterFocusMoveTest : public wine_test::OwnFormTest {};

TEST_F(HeldAfterFocusMoveTest, ThePressHoldsUntilTheUserLetsGo) {
  host::win32::Win32HostOptions options = wine_test::ProgramHostOptions();
  options.wakeOnMessages = false;  // the waits that leave the window system's events unread
  host::win32::Win32Host host(options);
  CreateForm(u"Held After Focus Move");
  form_->Show();
  const HWND form = form_->Window();
  const DWORD formThread = ::GetCurrentThreadId();
  for (const Gesture& gesture : kGestures) {
    SCOPED_TRACE(gesture.name);
    ::SetForegroundWindow(form);
    wine_test::PumpFor(300);
    ASSERT_EQ(::GetForegroundWindow(), form);
    const POINT grip = TitleBarPointWhere(form, gesture.where);
    ASSERT_GE(grip.x, 0) << "no such part of the title bar";
    FrontTaker notepad;
    ASSERT_TRUE(notepad.Started());

    // The user, while the form's thread waits: Notepad takes the front, the user moves it
    // aside and brings the form back, presses (and drags), holds, and lets go far away.
    const UniqueHandle pressed(::CreateEventW(nullptr, TRUE, FALSE, nullptr));
    std::atomic<bool> notepadInFront{false}, gripUncovered{false}, formInFront{false}, held{false},
        stillHeld{false}, released{false};
    std::thread user([&] {
      notepadInFront = notepad.WaitUntilInFront();
      gripUncovered = notepad.MoveOff(grip, form);
      ::SetForegroundWindow(form);
      formInFront = PollUntil([&] { return ::GetForegroundWindow() == form; });
      SendMouse(grip, MOUSEEVENTF_LEFTDOWN);
      if (gesture.drags) SendMouse({grip.x + 12, grip.y + 12}, 0);
      ::SetEvent(pressed.get());
      held = PollUntil([&] { return gesture.held(StateOf(formThread), form); });
      ::Sleep(500);  // long enough for the loop to read what the window system sent it
      stillHeld = gesture.held(StateOf(formThread), form);
      SendMouse({::GetSystemMetrics(SM_CXSCREEN) - 2, ::GetSystemMetrics(SM_CYSCREEN) - 2},
                MOUSEEVENTF_LEFTUP);
      released = PollUntil([&] { return StateOf(formThread).hwndCapture != form; }, 3000);
      // A loop that lost the mouse gets no release and would wait for ever: end it as
      // the form's own close does.
      if (!(held && stillHeld && released))
        ::PostThreadMessageW(formThread, WM_LBUTTONUP, 0, kFarAway);
    });
    // As a unit waits: the host's wait, then its pump, which takes the press.
    const auto waitable = reinterpret_cast<host::ProcessHandle>(pressed.get());
    while (host.WaitForSingleObject(waitable, kPatienceMs) == WAIT_TIMEOUT) host.PumpEvents();
    host.PumpEvents();
    user.join();

    ASSERT_TRUE(notepadInFront) << "Notepad never took the front";
    ASSERT_TRUE(gripUncovered) << "Notepad stayed over where the form is pressed";
    ASSERT_TRUE(formInFront) << "the form did not come back to the front";
    EXPECT_TRUE(held) << "the press did not start the system's loop";
    EXPECT_TRUE(stillHeld) << "the loop let go of the mouse before the user did";
    EXPECT_TRUE(released) << "the release did not reach the loop";
    ASSERT_TRUE(form_->IsLoaded()) << "a release away from the close box closed the form";
  }
}

}  // namespace
