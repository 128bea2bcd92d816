#include "Steps.h"

#include <shlwapi.h>

#include <algorithm>
#include <cstdlib>
#include <cstring>

#include "FormTexts.h"
#include "MessageBoxes.h"
#include "Notepad.h"
#include "Report.h"
#include "Screenshot.h"
#include "Waiting.h"
#include "WindowFinding.h"

namespace e2e {
namespace {

constexpr int kTwipsPerInch = 1440;
constexpr DWORD kSessionEndMs = 60000;

int ScreenDpi(int axis) {
  HDC screen = ::GetDC(nullptr);
  int dpi = ::GetDeviceCaps(screen, axis);
  ::ReleaseDC(nullptr, screen);
  return dpi;
}
int PixelsX(int twips) { return ::MulDiv(twips, ScreenDpi(LOGPIXELSX), kTwipsPerInch); }
int PixelsY(int twips) { return ::MulDiv(twips, ScreenDpi(LOGPIXELSY), kTwipsPerInch); }

// Rounding of twips to pixels may differ by one between two honest conversions.
bool NearlyEqual(int a, int b) { return std::abs(a - b) <= 1; }

std::wstring RectText(const RECT& r) {
  return L"(" + std::to_wstring(r.left) + L"," + std::to_wstring(r.top) + L" " +
         std::to_wstring(r.right - r.left) + L"x" + std::to_wstring(r.bottom - r.top) + L")";
}

std::wstring YesNo(bool value) { return value ? L"yes" : L"no"; }

void CheckControl(const RunheldForm& form, const app::ControlDesign& design) {
  const std::wstring name = Wide(design.name);
  HWND control = form.Control(design.name);
  const std::wstring text = TextOf(control);
  Check(text == Wide(design.text),
        name + L" shows " + Quoted(text) + L", not " + Quoted(Wide(design.text)));
  Check(::IsWindowVisible(control) != FALSE, name + L" is not visible");
  const bool enabled = ::IsWindowEnabled(control) != FALSE;
  Check(enabled == design.enabled, name + L" enabled: " + YesNo(enabled));
  if (design.kind == app::ControlKind::OptionButton) {
    const bool checked = form.IsChecked(design.name);
    Check(checked == design.selected, name + L" selected: " + YesNo(checked));
  }
  if (design.kind == app::ControlKind::TextBox) {
    Check(::lstrcmpiW(ClassOf(control).c_str(), L"Edit") == 0, name + L" is no edit box");
  }
  const RECT place = RectInParent(control);
  const RECT expected{PixelsX(design.left), PixelsY(design.top),
                      PixelsX(design.left) + PixelsX(design.width),
                      PixelsY(design.top) + PixelsY(design.height)};
  Check(NearlyEqual(place.left, expected.left) && NearlyEqual(place.top, expected.top) &&
            NearlyEqual(place.right - place.left, expected.right - expected.left) &&
            NearlyEqual(place.bottom - place.top, expected.bottom - expected.top),
        name + L" is at " + RectText(place) + L", not " + RectText(expected));
  Say(name + L": " + Quoted(text) + L", enabled " + YesNo(enabled) + L", at " + RectText(place));
}

std::size_t StatusIndexOf(const std::wstring& text) {
  const auto& all = texts::kStatusTexts;
  return static_cast<std::size_t>(std::find(all.begin(), all.end(), text) - all.begin());
}

std::wstring ScreenshotPath(const Session& session, const std::wstring& name) {
  return session.screenshotFolder + L"\\" + session.scenarioName + L"-" + name + L".bmp";
}

// A user moves Notepad beside the form to watch the form while Notepad runs.
void MoveNotepadsBeside(const Session& session) {
  RECT form{};
  ::GetWindowRect(session.Form().Window(), &form);
  for (DWORD notepad : session.notepads) {
    if (HWND window = NotepadWindowOf(notepad)) {
      ::SetWindowPos(window, HWND_BOTTOM, form.right + 20, form.top, 0, 0,
                     SWP_NOSIZE | SWP_NOACTIVATE);
    }
  }
}

void RunSessionEnd(Session& session) {
  wchar_t system[MAX_PATH] = {};
  ::GetSystemDirectoryW(system, MAX_PATH);
  OwnedProcess wineboot =
      OwnedProcess::Start(std::wstring(system) + L"\\wineboot.exe", L"--end-session");
  // A session end asks nothing: note every box the program shows meanwhile.
  std::vector<std::wstring> titles;
  const DWORD program = session.ProgramId();
  PollUntil(
      [&] {
        for (HWND box : MessageBoxesOf(program)) {
          if (!IsShownMessageBox(box)) continue;
          std::wstring title = TextOf(box);
          // A box whose program is being ended may no longer answer: it reads as "".
          if (!title.empty() && std::find(titles.begin(), titles.end(), title) == titles.end()) {
            titles.push_back(title);
          }
        }
        return wineboot.HasEnded();
      },
      kSessionEndMs);
  Check(wineboot.HasEnded(), L"wineboot --end-session did not finish");
  for (const std::wstring& title : titles) {
    Say(L"during the session end a box titled " + Quoted(title) + L" showed");
    Check(title != texts::kEnhancedQuestionTitle && title != texts::kSimpleQuestionTitle,
          L"the session end asked a question");
  }
}

}  // namespace

Step HideNotepadFromSearchPath() {
  return [](Session& session) {
    session.hiddenNotepad.emplace();
    char probe[MAX_PATH] = "Notepad.exe";
    Check(!::PathFindOnPathA(probe, nullptr), L"Notepad is still found on the search path: " +
                                                  std::wstring(probe, probe + std::strlen(probe)));
    Say(L"Notepad.exe is off the search path");
  };
}

Step StartProgram() {
  return [](Session& session) {
    session.program.emplace(OwnedProcess::Start(session.programPath, L""));
    session.form.emplace(RunheldForm::WaitFor(session.ProgramId()));
    Say(L"the form " + Quoted(TextOf(session.Form().Window())) + L" is on the screen");
  };
}

Step CheckStartState() {
  return [](Session& session) {
    const RunheldForm& form = session.Form();
    const LONG style = ::GetWindowLongW(form.Window(), GWL_STYLE);
    Check((style & WS_CAPTION) == WS_CAPTION && (style & WS_SYSMENU),
          L"the form has no title bar with a close box");
    Check(!(style & (WS_MINIMIZEBOX | WS_MAXIMIZEBOX)), L"the form has a minimize or maximize box");
    Check(!(style & WS_THICKFRAME), L"the form's border can be dragged to resize it");
    RECT client{};
    ::GetClientRect(form.Window(), &client);
    const int width = PixelsX(app::kFrmTestForm.clientWidth);
    const int height = PixelsY(app::kFrmTestForm.clientHeight);
    Check(NearlyEqual(client.right, width) && NearlyEqual(client.bottom, height),
          L"the form's client area is " + RectText(client) + L", not " + std::to_wstring(width) +
              L"x" + std::to_wstring(height));
    Say(L"client area " + std::to_wstring(client.right) + L"x" + std::to_wstring(client.bottom) +
        L" pixels at " + std::to_wstring(ScreenDpi(LOGPIXELSX)) +
        L" DPI; fixed border, close box only");
    for (const app::ControlDesign& design : app::kFrmTestControls) CheckControl(form, design);
    HWND text1 = form.Control(u"Text1");
    WaitFor(L"the keyboard focus in Text1", [&] { return form.FocusedWindow() == text1; });
    Say(L"the keyboard focus is in Text1");
  };
}

Step Click(const char16_t* control) {
  return [control](Session& session) {
    Say(L"click " + Quoted(session.Form().Text(control)));
    session.Form().Click(control);
  };
}

Step ExpectOptions(OptionsShown shown) {
  return [shown](Session& session) {
    const RunheldForm& form = session.Form();
    struct Expected {
      const char16_t* control;
      bool checked;
    };
    const Expected selection[] = {{u"optSimple", !shown.enhanced},
                                  {u"optEnhanced", shown.enhanced},
                                  {u"optDisplayByControl", !shown.byHWnd},
                                  {u"optDisplayByHWnd", shown.byHWnd}};
    const char16_t* displayOptions[] = {u"fraPassByOptions", u"optDisplayByControl",
                                        u"optDisplayByHWnd"};
    WaitFor(L"the options to settle", [&] {
      for (const Expected& option : selection) {
        if (form.IsChecked(option.control) != option.checked) return false;
      }
      for (const char16_t* control : displayOptions) {
        if (form.IsEnabled(control) != shown.enhanced) return false;
      }
      return true;
    });
    Say(std::wstring(shown.enhanced ? L"RunholdEnhanced" : L"RunholdSimple") +
        L" selected; display options " + (shown.enhanced ? L"enabled" : L"disabled") + L", " +
        (shown.byHWnd ? L"By HWnd Of Control" : L"By Reference To Control") + L" selected");
  };
}

Step ExpectBox(std::wstring title, std::wstring prompt, int answer, std::wstring screenshot) {
  return [title, prompt, answer, screenshot](Session& session) {
    SeenMessageBox box = WaitForMessageBox(session.ProgramId());
    Say(L"box " + Quoted(box.title) + L": " + Quoted(box.prompt));
    Check(box.title == title, L"expected the box " + Quoted(title));
    Check(box.prompt == prompt, L"expected the prompt " + Quoted(prompt));
    if (!screenshot.empty()) TakeScreenshot(session, screenshot);
    Say(std::wstring(L"answer ") + ButtonName(answer));
    AnswerMessageBox(box, answer);
  };
}

Step WaitForNewNotepad() {
  return [](Session& session) {
    DWORD started = 0;
    WaitFor(L"a new Notepad", [&] {
      for (DWORD notepad : RunningNotepads(session.ProgramId())) {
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
    Check(RunningNotepads(session.ProgramId()).size() == session.notepads.size(),
          L"more Notepads run than the program was asked to start");
    Say(L"Notepad " + std::to_wstring(session.notepads.size()) + L" is running: " +
        Quoted(TextOf(NotepadWindowOf(started))));
  };
}

Step CloseNotepad(std::size_t which) {
  return [which](Session& session) {
    Check(which < session.notepads.size(), L"no such Notepad");
    CloseNotepad(session.notepads[which]);
    Say(L"closed Notepad " + std::to_wstring(which + 1));
  };
}

Step ExpectNotepadsStillRunning() {
  return [](Session& session) {
    for (DWORD notepad : session.notepads) {
      Check(IsProcessRunning(notepad), L"a Notepad whose wait was cancelled has ended");
    }
    Say(std::to_wstring(session.notepads.size()) + L" Notepad(s) still running");
  };
}

Step ExpectNothingLaunched() {
  return [](Session& session) {
    Check(ChildProcesses(session.ProgramId()).empty(), L"the program started another program");
    Say(L"nothing was launched");
  };
}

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
    const std::size_t last =
        beforeIndex < texts::kStatusTexts.size() ? beforeIndex : session.lastStatusIndex;
    const std::size_t next = (last + 1) % texts::kStatusTexts.size();
    std::wstring shown;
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
  if (session.screenshotFolder.empty()) return;
  MoveNotepadsBeside(session);
  HWND box = nullptr;
  std::vector<HWND> boxes = MessageBoxesOf(session.ProgramId());
  if (!boxes.empty()) box = boxes.front();
  // Let the windows finish painting after the move.
  ::Sleep(300);
  const std::wstring path = ScreenshotPath(session, name);
  Check(SaveScreenshot(AreaAround({session.Form().Window(), box}), path),
        L"could not save the screenshot " + path);
  Say(L"screenshot " + path);
}

Step Screenshot(std::wstring name) {
  return [name](Session& session) { TakeScreenshot(session, name); };
}

Step CloseForm(CloseWay way) {
  return [way](Session& session) {
    const RunheldForm& form = session.Form();
    switch (way) {
      case CloseWay::CloseBox:
        Say(L"close the form with its close box");
        form.PressCloseBox();
        break;
      case CloseWay::CloseBoxByMouse:
        Say(L"click the form's close box with the mouse");
        MoveNotepadsBeside(session);
        form.ClickCloseBox();
        break;
      case CloseWay::CloseButton:
        Say(L"click \"Close\"");
        form.Click(u"btnClose");
        break;
      case CloseWay::FromOutside:
        Say(L"close the form from outside (WM_CLOSE)");
        form.SendCloseFromOutside();
        break;
      case CloseWay::SessionEnd:
        Say(L"end the session (wineboot --end-session)");
        RunSessionEnd(session);
        break;
    }
  };
}

Step ExpectFormOpen() {
  return [](Session& session) {
    Check(session.Form().Exists() && ::IsWindowVisible(session.Form().Window()),
          L"the form has closed");
    Say(L"the form is still open");
  };
}

Step ExpectProgramEnds(ProgramEnd how) {
  return [how](Session& session) {
    WaitFor(L"the form to close", [&] { return !session.Form().Exists(); });
    WaitFor(L"the program to end", [&] { return session.program->HasEnded(); });
    const DWORD exitCode = session.program->ExitCode().value_or(0);
    Say(L"the form closed and the program ended, exit code " + std::to_wstring(exitCode));
    if (how == ProgramEnd::ByItself) Check(exitCode == 0, L"the program did not end cleanly");
  };
}

}  // namespace e2e
