/*
 * Makes the steps that scenarios are written in. Calling one of the factories only captures its
 * arguments; the work is done later, when the driver calls the returned function with the Session.
 * Steps hand on what they learn through that Session: StartProgram fills the program and the form,
 * WaitForNewNotepad adds to the list of Notepads, and WaitForNextStatusText remembers its place in
 * the rotation. Steps that read these must therefore come after the ones that set them. States
 * that take time are polled with WaitFor, and facts that must already hold are tested once with
 * Check.
 */
#include "Steps.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstring>

#include "FormTexts.h"
#include "Keyboard.h"
#include "MessageBoxes.h"
#include "Notepad.h"
#include "Report.h"
#include "Waiting.h"
#include "WindowFinding.h"
#include "tests/win32support/Screenshot.h"

namespace e2e {
namespace {

// Gives the size of the list when the text is not one of the status texts; callers test for that
// before they use the index.
std::size_t StatusIndexOf(const std::wstring& text) {
  const auto& all = texts::kStatusTexts;
  return static_cast<std::size_t>(std::find(all.begin(), all.end(), text) - all.begin());
}

// For the folder "shots", the scenario simple_run and the name "waiting" this gives
// "shots\simple_run-waiting.bmp".
std::wstring ScreenshotPath(const Session& session, const std::wstring& name) {
  return session.screenshotFolder + L"\\" + session.scenarioName + L"-" + name + L".bmp";
}

}  // namespace

Step HideNotepadFromSearchPath() {
  return [](Session& session) {
    // Kept in the session, not in this function, so that it lasts beyond this step.
    session.hiddenNotepad.emplace();
    // PathFindOnPathA takes the file name in this buffer and overwrites it with the full path it
    // finds, hence MAX_PATH and the probe in the message.
    char probe[MAX_PATH] = "Notepad.exe";
    Check(!::PathFindOnPathA(probe, nullptr), L"Notepad is still found on the search path: " +
                                                  std::wstring(probe, probe + std::strlen(probe)));
    Say(L"Notepad.exe is off the search path");
  };
}

Step StartProgram() {
  return [](Session& session) {
    // The program comes first: the form is looked up by its process id.
    session.program.emplace(OwnedProcess::Start(session.programPath, L""));
    session.form.emplace(RunheldForm::WaitFor(session.ProgramId()));
    Say(L"the form " + Quoted(TextOf(session.Form().Window())) + L" is on the screen");
  };
}

Step Click(const char16_t* control) {
  // Only the pointer is captured, so the name must outlive the step; the string literals in the
  // scenarios do.
  return [control](Session& session) {
    Say(L"click " + Quoted(session.Form().Text(control)));
    session.Form().Click(control);
  };
}

Step PressKey(WORD virtualKey, const wchar_t* keyName) {
  return [virtualKey, keyName](Session& session) {
    Say(std::wstring(L"press ") + keyName);
    // Keys go to whatever window is in front: never type into anything but the form.
    WaitFor(L"the form in front",
            [&] { return ::GetForegroundWindow() == session.Form().Window(); });
    // The overload with one argument presses the key; the one with two arguments only builds a
    // step.
    e2e::PressKey(virtualKey);
  };
}

Step ExpectFocus(const char16_t* control) {
  return [control](Session& session) {
    const RunheldForm& form = session.Form();
    HWND expected = form.Control(control);
    WaitFor(L"the keyboard focus on " + Wide(control),
            [&] { return form.FocusedWindow() == expected; });
    Say(L"the keyboard focus is on " + Quoted(TextOf(expected)));
  };
}

Step ExpectOptions(OptionsShown shown) {
  return [shown](Session& session) {
    const RunheldForm& form = session.Form();
    struct Expected {
      const char16_t* control;
      bool checked;
    };
    // Each pair of option buttons must show opposite states. With only enhanced set, optEnhanced
    // and optDisplayByControl are expected to be checked and the other two clear.
    const Expected selection[] = {{u"optSimple", !shown.enhanced},
                                  {u"optEnhanced", shown.enhanced},
                                  {u"optDisplayByControl", !shown.byHWnd},
                                  {u"optDisplayByHWnd", shown.byHWnd}};
    const char16_t* displayOptions[] = {u"fraPassByOptions", u"optDisplayByControl",
                                        u"optDisplayByHWnd"};
    // The wait ends when all seven readings agree in a single pass, so a state halfway through a
    // change isn't accepted.
    WaitFor(L"the options to settle", [&] {
      for (const Expected& option : selection) {
        if (form.IsChecked(option.control) != option.checked) return false;
      }
      for (const char16_t* control : displayOptions) {
        // Enabled follows the unit alone. A choice of optDisplayByHWnd stays checked while the
        // simple unit has it disabled.
        if (form.IsEnabled(control) != shown.enhanced) return false;
      }
      return true;
    });
    Say(std::wstring(shown.enhanced ? L"RunholdEnhanced" : L"RunholdSimple") +
        L" selected; display options " + (shown.enhanced ? L"enabled" : L"disabled") + L", " +
        (shown.byHWnd ? L"By HWnd Of Control" : L"By Reference To Control") + L" selected");
  };
}

namespace {

// The program's next box, checked for its title and prompt.
SeenMessageBox WaitForBoxReading(const Session& session, const std::wstring& title,
                                 const std::wstring& prompt, const wchar_t* note) {
  SeenMessageBox box = WaitForMessageBox(session.ProgramId());
  // Logged before the checks, so that a failure still shows what the box really said.
  Say(L"box " + Quoted(box.title) + L": " + Quoted(box.prompt) + note);
  Check(box.title == title, L"expected the box " + Quoted(title));
  Check(box.prompt == prompt, L"expected the prompt " + Quoted(prompt));
  return box;
}

}  // namespace

// The box is checked, then pictured, then answered; the answer closes it, so it has to come last.
Step ExpectBox(std::wstring title, std::wstring prompt, int answer, std::wstring screenshot) {
  return [title, prompt, answer, screenshot](Session& session) {
    SeenMessageBox box = WaitForBoxReading(session, title, prompt, L"");
    // Modal to the form while it is open: owned by it, and the form takes no input.
    const HWND form = session.Form().Window();
    const HWND owner = ::GetWindow(box.window, GW_OWNER);
    // A box can also come when the form is already destroyed, as the last one in
    // nested_simple_close does; it then must have no owner.
    if (::IsWindow(form)) {
      Check(owner == form && !::IsWindowEnabled(form), L"the box is not modal to the form");
    } else {
      Check(owner == nullptr, L"the box has an owner though the form has gone");
    }
    if (!screenshot.empty()) TakeScreenshot(session, screenshot);
    Say(std::wstring(L"answer ") + ButtonName(answer));
    AnswerMessageBox(box, answer);
  };
}

// The box stays open, so a later step has to deal with it before the program can go on from it.
Step SeeBox(std::wstring title, std::wstring prompt) {
  return [title, prompt](Session& session) {
    WaitForBoxReading(session, title, prompt, L", left open");
  };
}

// With one Notepad in the list, this waits for a process that isn't in it and records it as the
// second.
Step WaitForNewNotepad() {
  return [](Session& session) {
    DWORD started = 0;
    WaitFor(L"a new Notepad", [&] {
      for (DWORD notepad : RunningNotepads(session.ProgramId())) {
        // A process counts only once it has a window, because the title is read from that window
        // below.
        if (std::find(session.notepads.begin(), session.notepads.end(), notepad) ==
                session.notepads.end() &&
            NotepadWindowOf(notepad) != nullptr) {
          started = notepad;
          return true;
        }
      }
      return false;
    });
    session.notepads.push_back(started);
    // The count covers the Notepads seen earlier too, so they must all still be running when this
    // step is played.
    Check(RunningNotepads(session.ProgramId()).size() == session.notepads.size(),
          L"more Notepads run than the program was asked to start");
    Say(L"Notepad " + std::to_wstring(session.notepads.size()) + L" is running: " +
        Quoted(TextOf(NotepadWindowOf(started))));
  };
}

// Counts from 0, while the log counts from 1: CloseNotepad(1) logs "closed Notepad 2". The id
// stays in the list afterwards, so the numbers of the other Notepads don't shift.
Step CloseNotepad(std::size_t which) {
  return [which](Session& session) {
    Check(which < session.notepads.size(), L"no such Notepad");
    // The element is a DWORD process id, which selects the overload that closes a Notepad, not
    // this factory for std::size_t.
    CloseNotepad(session.notepads[which]);
    Say(L"closed Notepad " + std::to_wstring(which + 1));
  };
}

Step ExpectNotepadsStillRunning() {
  return [](Session& session) {
    // Goes through every Notepad recorded, so this step doesn't fit a scenario that has closed one
    // of them.
    for (DWORD notepad : session.notepads) {
      Check(IsProcessRunning(notepad), L"a Notepad whose wait was cancelled has ended");
    }
    Say(std::to_wstring(session.notepads.size()) + L" Notepad(s) still running");
  };
}

Step ExpectNothingLaunched() {
  return [](Session& session) {
    // Looks at child processes of any name, not just Notepads.
    Check(ChildProcesses(session.ProgramId()).empty(), L"the program started another program");
    Say(L"nothing was launched");
  };
}

// Looks once, without waiting. It belongs after a sign that the program has handled the click,
// such as the refusal box in second_click_enhanced.
Step ExpectNoNewNotepad() {
  return [](Session& session) {
    Check(RunningNotepads(session.ProgramId()).size() == session.notepads.size(),
          L"the program started another Notepad");
    Say(L"no other Notepad was started");
  };
}

Step WaitForText1(std::wstring text) {
  return [text](Session& session) {
    std::wstring shown;
    WaitFor(L"Text1 to show " + Quoted(text),
            [&] { return (shown = session.Form().Text(u"Text1")) == text; });
    Say(L"Text1 shows " + Quoted(shown));
  };
}

Step WaitForNextStatusText() {
  return [](Session& session) {
    const std::wstring before = session.Form().Text(u"Text1");
    const std::size_t beforeIndex = StatusIndexOf(before);
    // When Text1 holds something other than a status text, the place remembered in the session is
    // used instead.
    const std::size_t last =
        beforeIndex < texts::kStatusTexts.size() ? beforeIndex : session.lastStatusIndex;
    // The remainder wraps the rotation: in a list of five, index 4 is followed by (4 + 1) % 5 = 0.
    const std::size_t next = (last + 1) % texts::kStatusTexts.size();
    std::wstring shown;
    // Waits for any change and judges it afterwards, so a wrong text fails at once and is named,
    // where waiting for the right one would run into the time limit.
    WaitFor(L"Text1 to change from " + Quoted(before),
            [&] { return (shown = session.Form().Text(u"Text1")) != before; });
    Check(shown == texts::kStatusTexts[next], L"Text1 shows " + Quoted(shown) + L" after " +
                                                  Quoted(before) + L", not " +
                                                  Quoted(texts::kStatusTexts[next]));
    session.lastStatusIndex = next;
    Say(L"Text1 shows " + Quoted(shown) + L" after " + Quoted(before));
  };
}

Step ExpectText1HoldsStatusText() {
  return [](Session& session) {
    const std::wstring shown = session.Form().Text(u"Text1");
    Check(StatusIndexOf(shown) < texts::kStatusTexts.size(),
          L"Text1 shows " + Quoted(shown) + L", not a status text");
    Say(L"Text1 still shows " + Quoted(shown));
  };
}

void TakeScreenshot(Session& session, const std::wstring& name) {
  // Without a folder nothing is moved or saved, and the same scenarios run without pictures.
  if (session.screenshotFolder.empty()) return;
  MoveNotepadsBeside(session.notepads, session.Form().Window());
  HWND box = nullptr;
  // The handle stays null when no box is open; otherwise the first box found is taken into the
  // picture.
  std::vector<HWND> boxes = MessageBoxesOf(session.ProgramId());
  if (!boxes.empty()) box = boxes.front();
  // Let the windows finish painting after the move.
  ::Sleep(300);
  const std::wstring path = ScreenshotPath(session, name);
  Check(win32_test::SaveScreenshot(win32_test::AreaAround({session.Form().Window(), box}), path),
        L"could not save the screenshot " + path);
  Say(L"screenshot " + path);
}

Step Screenshot(std::wstring name) {
  return [name](Session& session) { TakeScreenshot(session, name); };
}

}  // namespace e2e
