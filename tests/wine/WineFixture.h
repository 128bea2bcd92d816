// The Wine tests' fixture, what they share beyond tests/win32support: the installed
// Win32 host, the child program's command lines and events, the process's own handle
// count, a window that counts what reaches it, a closer for the message boxes that the
// code under test opens on this thread, and forms and windows of the tests' own.
#pragma once

#include <windows.h>

#include <cstdint>
#include <functional>
#include <memory>
#include <optional>
#include <string>
#include <vector>

#include "forms/Form.h"
#include "forms/Frame.h"
#include "forms/Label.h"
#include "forms/TextBox.h"
#include "host/Object.h"
#include "host/Text.h"
#include "host/Variant.h"
#include "host/win32/UniqueHandle.h"
#include "host/win32/WideText.h"
#include "host/win32/Win32Host.h"
#include "tests/win32support/ProcessProbe.h"
#include "tests/win32support/ThisProgram.h"
#include "tests/win32support/ThreadTimer.h"
#include "tests/win32support/WindowText.h"

namespace wine_test {

// What the program installs the Win32 host with: our forms own the boxes and route
// their keyboard navigation, the boxes say "Runheld". Run with --wake-on-messages (as
// ctest runs the units' suites a second time), its waits wake on messages too.
host::win32::Win32HostOptions ProgramHostOptions();
bool WakesOnMessages();
// The host that main() installs as host::Current(), made with ProgramHostOptions().
host::win32::Win32Host& InstalledHost();

// "\"<dir>\\runheld_child.exe\" <ms>[ <tag>]", the child beside the test program, for
// a child that runs `milliseconds`.
using win32_test::ChildPath;
host::Text ChildCommandLineFor(unsigned milliseconds, const std::wstring& tag = L"");
// win32_test::ChildCommandLine as a host text: the child with its arguments after its
// path; it ends with that exit code (see tests/child).
host::Text ChildCommandLineWith(const std::wstring& arguments);
// A child command line of exactly `length` characters; the child ends with 0 only when
// it receives it whole.
host::Text ChildCommandLineOfLength(std::size_t length);

// The events of a tagged child, made before it starts. The child sets `alive` once it
// runs and ends early once `quit` is set.
class ChildEvents {
 public:
  explicit ChildEvents(const std::wstring& tag);
  bool WaitAlive(DWORD milliseconds) const;
  void Quit() const;

 private:
  host::win32::UniqueHandle alive_;
  host::win32::UniqueHandle quit_;
};

// A process of runheld_child.exe that this process started and that still exists; its
// handle has SYNCHRONIZE access. Null when there is none.
host::win32::UniqueHandle OpenOwnRunningChild();

// Handles that this process holds, counted in the system's handle table.
using probe::OwnHandleCount;

// The system opens two handles of its own at a process's first failed start, once for
// good; a handle count taken after this one does not mistake them for a leak.
void FailOneLaunch();

// Whether a process of that id is still listed as running.
bool IsProcessListed(DWORD processId);

// Returns once the process has gone from the system's list and long enough after that
// for the system to have freed its id, had nobody kept a handle to it (Wine's server
// keeps an ended process's id for about half a second).
void WaitUntilItsIdCouldBeFreed(DWORD processId);

// Whether a debugger process runs in this prefix (one that a crash would have started).
bool IsDebuggerRunning();

// Handles messages for `milliseconds` through the host's event pump.
void PumpFor(DWORD milliseconds);

using win32_test::ThreadTimer;

// A hidden message window of this thread that counts the WM_APP messages dispatched
// to it.
class CountingWindow {
 public:
  CountingWindow();
  ~CountingWindow();
  CountingWindow(const CountingWindow&) = delete;
  CountingWindow& operator=(const CountingWindow&) = delete;

  void PostWmApp(WPARAM wParam = 0) const;
  int AppMessagesDispatched() const { return dispatched_; }

 private:
  static LRESULT CALLBACK WindowProc(HWND window, UINT message, WPARAM wParam, LPARAM lParam);
  HWND window_ = nullptr;
  int dispatched_ = 0;
};

// While it lives, a thread timer looks for message boxes (#32770) of this thread every
// 50 ms, notes each one, calls `whileOpen` (to look at the rest of the screen while the
// box is up) and answers it with `button` (IDOK, IDYES, IDNO; IDCANCEL is Escape), or
// with its close button for kCloseButton.
class MessageBoxCloser {
 public:
  static constexpr int kCloseButton = -1;
  explicit MessageBoxCloser(int button = IDOK, std::function<void()> whileOpen = {});
  ~MessageBoxCloser();
  MessageBoxCloser(const MessageBoxCloser&) = delete;
  MessageBoxCloser& operator=(const MessageBoxCloser&) = delete;

  struct Box {
    std::wstring title;
    std::wstring prompt;  // the text of the Static with id 0xFFFF
    HWND owner;
    bool ownerEnabled;
  };
  const std::vector<Box>& Boxes() const { return boxes_; }

 private:
  static void CALLBACK Tick(HWND, UINT, UINT_PTR, DWORD);
  static BOOL CALLBACK InspectWindow(HWND window, LPARAM closer);

  int button_;
  std::function<void()> whileOpen_;
  UINT_PTR timer_ = 0;
  std::vector<Box> boxes_;
};

// A shown form laid out like the program's: a label, a text box, and a frame with a
// text box inside it. The callbacks run on every change of the text boxes' texts.
struct TestForm {
  std::shared_ptr<forms::Form> form;
  std::shared_ptr<forms::Label> label;
  std::shared_ptr<forms::TextBox> textBox;
  std::shared_ptr<forms::Frame> frame;
  std::shared_ptr<forms::TextBox> framedTextBox;
};
TestForm MakeTestForm(forms::FormCreateArgs formArgs, std::function<void()> onTextBoxChange = {},
                      std::function<void()> onFramedTextBoxChange = {});

using win32_test::WindowTextOf;

// A top-level window of the test's own, destroyed when its owner goes.
using host::win32::UniqueWindow;

// A plain window of the system's STATIC class, as a program's own window would be:
// shown top-level, or a visible child of `parent` that goes with it.
UniqueWindow MakeWindow(const wchar_t* text, DWORD style = 0);
HWND MakeChildWindow(const wchar_t* text, HWND parent, DWORD style = 0);

// A property by name, through host::Current() as the units reach their targets.
host::Variant Get(const host::ObjectRef& object, const host::Text& name);
void Set(const host::ObjectRef& object, const host::Text& name, const host::Variant& value);

}  // namespace wine_test
