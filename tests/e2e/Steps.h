// The steps a scenario is written in: each one something a user does or sees. Every
// step says what it saw, and fails the scenario when the program shows anything else.
#pragma once

#include <functional>
#include <string>

#include "Session.h"

namespace e2e {

using Step = std::function<void(Session&)>;

// Takes Notepad off the search path until the scenario ends (and checks that it is off).
Step HideNotepadFromSearchPath();
Step StartProgram();
// Title, border, client size and every control as the design table has it, and the
// keyboard focus in Text1.
Step CheckStartState();

Step Click(const char16_t* control);

// A key pressed on the keyboard (VK_TAB, VK_DOWN, VK_SPACE ...).
Step PressKey(WORD virtualKey, const wchar_t* keyName);
// The keyboard focus is on this control.
Step ExpectFocus(const char16_t* control);

struct OptionsShown {
  bool enhanced = false;  // "RunholdEnhanced" selected, so the display options are enabled
  bool byHWnd = false;    // "By HWnd Of Control" selected rather than "By Reference To Control"
};
Step ExpectOptions(OptionsShown shown);

// Waits for the program's next message box, checks its title and prompt and answers it;
// with a screenshot name, the box is saved first.
Step ExpectBox(std::wstring title, std::wstring prompt, int answer = IDOK,
               std::wstring screenshot = L"");

// A Notepad that the program started (one more than the scenario has seen so far).
Step WaitForNewNotepad();
// The user closes the n-th Notepad the program started (0: the first).
Step CloseNotepad(std::size_t which);
// Notepads that the scenario saw started are still running (a cancelled wait left them).
Step ExpectNotepadsStillRunning();
// The program has started no other program.
Step ExpectNothingLaunched();
// No Notepad runs but those the scenario has seen started.
Step ExpectNoNewNotepad();

Step WaitForText1(std::wstring text);
// Text1 changes to the status text that follows the one shown last.
Step WaitForNextStatusText();
// Text1 holds a status text (no end message came).
Step ExpectText1HoldsStatusText();

// The form and any box of the program, saved as <folder>\<scenario>-<name>.bmp.
Step Screenshot(std::wstring name);
void TakeScreenshot(Session& session, const std::wstring& name);

// A box of the program is on the screen with this title and prompt; it is left open.
Step SeeBox(std::wstring title, std::wstring prompt);

enum class CloseWay {
  CloseBox,             // WM_SYSCOMMAND SC_CLOSE posted, as the close box and Alt+F4 give it
  CloseBoxByMouse,      // the real mouse on the close box
  CloseButton,          // "Close"
  FromOutside,          // WM_CLOSE posted, as a task manager does
  SentClose,            // WM_CLOSE sent by another program
  SentSysClose,         // WM_SYSCOMMAND SC_CLOSE sent by another program
  AltF4,                // the real keyboard
  SessionEnd,           // wineboot --end-session: the system ends the program afterwards
  SessionEndSent,       // WM_QUERYENDSESSION and WM_ENDSESSION(TRUE), and nobody ends the program
  SessionEndCalledOff,  // WM_QUERYENDSESSION, then WM_ENDSESSION(FALSE)
  SessionEndUnasked,    // WM_ENDSESSION(TRUE) with no WM_QUERYENDSESSION before it
  QuitFromOutside,      // WM_QUIT posted to the form's thread by another program
};
Step CloseForm(CloseWay way);

Step ExpectFormOpen();
// The form is still open a second after a close request it should ignore.
Step ExpectFormStaysOpen();
// The form has gone while the program still runs (a command still waits in it).
Step ExpectFormGoneProgramRunning();
// The form goes and the program ends: by itself with exit code 0, or, after a session
// end, ended by the system whatever its code.
enum class ProgramEnd { ByItself, BySessionEnd };
Step ExpectProgramEnds(ProgramEnd how = ProgramEnd::ByItself);

}  // namespace e2e
