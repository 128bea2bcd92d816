/*
 * Runs one command line through two units in turn from inside a modal dialog, counting timer ticks
 * to show that the dialog stays responsive. Opening the dialog posts a message that starts the
 * run; each unit call then blocks in Run while messages keep reaching DialogProc, so ticks and
 * button clicks are handled nested inside it. The members ticks_, running_ and closeRequested_
 * carry information between those nested handlers and the run. Closing during a run cancels the
 * waiting unit and leaves ending the dialog to Run.
 */
#include "WaitDialog.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "DialogIds.h"
#include "DuringTheWait.h"
#include "host/Host.h"
#include "host/win32/WindowControl.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"

namespace {

constexpr UINT kRunMessage = WM_APP + 1;
constexpr UINT_PTR kTickTimerId = 1;
constexpr UINT kTickMilliseconds = 100;
constexpr wchar_t kStatusText[] = L"RunholdEnhanced waits; the counter above keeps ticking.";
constexpr wchar_t kEndMessage[] = L"The program has ended.";

// Both character types hold UTF-16 units on Windows, so this and ToWide copy unit by unit without
// converting.
host::Text ToText(const std::wstring& text) { return host::Text(text.begin(), text.end()); }
std::wstring ToWide(const host::Text& text) { return std::wstring(text.begin(), text.end()); }

std::wstring ExitCodeText(const host::Variant& exitCode) {
  // The cast shows high codes as unsigned: a stored -1073741819 is printed as 3221225477.
  return exitCode.IsEmpty()
             ? L"no exit code"
             : L"exit code " + std::to_wstring(static_cast<std::uint32_t>(exitCode.ToLong()));
}

// A cancel sent to a unit that is not waiting would stay pending for its next run.
void CancelTheRunningUnit() {
  if (modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning() != host::kFalse) {
    modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
  }
  if (modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning() != host::kFalse) {
    modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced();
  }
}

// Holds the state of one dialog run. It lives on the stack of RunWaitDialog, and the dialog window
// keeps a plain pointer to it.
class WaitDialog {
 public:
  explicit WaitDialog(WaitDialogArgs& args) : args_(args) {}

  static INT_PTR CALLBACK DialogProc(HWND dialog, UINT message, WPARAM wParam, LPARAM lParam) {
    // The object's address arrives as the parameter of WM_INITDIALOG. Messages sent before that
    // find a null pointer and get the default handling.
    if (message == WM_INITDIALOG) ::SetWindowLongPtrW(dialog, DWLP_USER, lParam);
    auto* self = reinterpret_cast<WaitDialog*>(::GetWindowLongPtrW(dialog, DWLP_USER));
    if (self == nullptr) return FALSE;
    // No exception may unwind through the dialog manager's frames above us.
    try {
      return self->Handle(dialog, message, wParam);
    } catch (...) {
      return FALSE;
    }
  }

 private:
  INT_PTR Handle(HWND dialog, UINT message, WPARAM wParam) {
    switch (message) {
      case WM_INITDIALOG:
        dialog_ = dialog;
        *args_.dialog = dialog;
        // The checks exist just in checking mode; elsewhere an empty checks_ means that there is
        // nothing to drive or report.
        if (args_.checkDuringTheWait) checks_.emplace(dialog, args_.appTitle, kStatusText);
        ::SetTimer(dialog, kTickTimerId, kTickMilliseconds, nullptr);
        ::PostMessageW(dialog, kRunMessage, 0, 0);
        ::SetFocus(::GetDlgItem(dialog, IDC_CANCEL_WAIT));
        return FALSE;  // the focus is set
      case WM_TIMER:
        if (wParam != kTickTimerId) return FALSE;
        ++ticks_;
        ::SetDlgItemTextW(dialog, IDC_TICKS, (L"Timer ticks: " + std::to_wstring(ticks_)).c_str());
        // OnTick does nothing until Start is called, so ticks during the first unit's wait pass
        // without checks.
        if (checks_) checks_->OnTick();
        return TRUE;
      case WM_COMMAND:
        switch (LOWORD(wParam)) {
          case IDC_CANCEL_WAIT:
            CancelTheRunningUnit();
            return TRUE;
          case IDC_ABOUT:
            // No title: the box says the program's, and the dialog owns it.
            host::Current().ShowMessageBox(
                u"Runs a program through each Runheld unit while this dialog stays responsive.",
                host::msgbox::kOkOnly, std::nullopt);
            return TRUE;
          // The dialog manager sends this id for Escape and for the caption's close button.
          case IDCANCEL:
            // Ending the dialog under a waiting unit would pull the status line away from
            // it: end the wait instead (the program keeps running), and close once the run
            // has returned.
            if (running_) {
              // RunBothUnits reads this after the first unit returns, so that the second one is
              // not started. During the second unit the cancel is enough, since Run ends the
              // dialog afterwards.
              closeRequested_ = true;
              CancelTheRunningUnit();
            } else {
              ::EndDialog(dialog, 1);
            }
            return TRUE;
        }
        return FALSE;
      case kRunMessage:
        // Does not return until both units are done; DialogProc is re-entered for other messages
        // in the meantime.
        Run();
        return TRUE;
      // Clearing the caller's handle keeps the host's box owner and message filter from using a
      // destroyed window.
      case WM_DESTROY:
        ::KillTimer(dialog, kTickTimerId);
        *args_.dialog = nullptr;
        return FALSE;
    }
    return FALSE;
  }

  void Run() {
    // Stays set through the summary box as well, so a close request at that point is recorded
    // rather than ending the dialog under the run.
    running_ = true;
    int exitCode = 1;
    try {
      exitCode = RunBothUnits();
    } catch (const host::RuntimeError& error) {
      // The enhanced unit raises only for caller mistakes, which this program avoids.
      Report(L"Run-time error " + std::to_wstring(error.Number()) + L": " +
             ToWide(error.Description()));
      // Sets a run-time error apart from 1, which stands for a unit that did not see the end, a
      // failed check or an early close.
      exitCode = 2;
    }
    running_ = false;
    ::EndDialog(dialog_, exitCode);
  }

  // Gives 0 when both units saw the program end and no problem was noted, otherwise 1. The program
  // is launched twice, once per unit.
  int RunBothUnits() {
    const host::Text commandLine = ToText(args_.commandLine);
    SetStatus(L"RunholdSimple waits for the program...");
    // Ticks are counted as a difference around each call: a counter going from 3 to 28 means 25
    // ticks during that wait.
    unsigned ticksBefore = ticks_;
    // Failures show in the unit's own box, owned by the dialog; we learn True or False.
    const bool simpleEnded = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine) != host::kFalse;
    const unsigned simpleTicks = ticks_ - ticksBefore;
    std::wstring summary = L"RunholdSimple: " + std::wstring(simpleEnded ? L"True" : L"False") +
                           L", " +
                           ExitCodeText(modRunholdSimple::F_7_AB_1_RunholdSimpleExitCode()) +
                           L", " + std::to_wstring(simpleTicks) + L" ticks while waiting";
    if (closeRequested_) {
      Report(summary + L"\r\nClosed before RunholdEnhanced ran.");
      return 1;
    }

    // The status line "By Reference To Control": the unit writes into its window text and
    // finds the dialog that holds it itself.
    const auto statusLine =
        std::make_shared<host::win32::WindowControl>(::GetDlgItem(dialog_, IDC_STATUS));
    const host::Variant statusTexts = host::Variant::FromArray(host::VariantArray::OfElements(
        0, {host::Variant::FromString(ToText(kStatusText))}, u"String"));
    std::int32_t errorNumber = modRunholdEnhanced::error::kNone;
    host::Text errorText;
    // Armed right before the second unit, because the checks look for a status text that this unit
    // writes.
    if (checks_) checks_->Start();
    ticksBefore = ticks_;
    const bool enhancedEnded =
        modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
            commandLine, statusLine, /*no window handle*/ 0, /*cycle seconds*/ 1, statusTexts,
            /*wait step ms*/ 100, errorNumber, errorText, ToText(kEndMessage)) != host::kFalse;
    const unsigned enhancedTicks = ticks_ - ticksBefore;
    summary += L"\r\nRunholdEnhanced: " + std::wstring(enhancedEnded ? L"True" : L"False") + L", " +
               ExitCodeText(modRunholdEnhanced::F_7_AB_1_RunholdEnhancedExitCode()) + L", " +
               std::to_wstring(enhancedTicks) + L" ticks while waiting";
    std::wstring problems;
    // The end message is compared just when the unit reported no error and saw the end; a
    // cancelled wait is not expected to show it.
    if (errorNumber != modRunholdEnhanced::error::kNone) {
      problems = L"error " + std::to_wstring(errorNumber) + L": " + ToWide(errorText);
    } else if (enhancedEnded && WindowTextOf(statusLine->Window()) != kEndMessage) {
      problems = L"the status line does not show the end message";
    }
    if (checks_) {
      const std::wstring duringTheWait = checks_->Problems();
      // The separator is added when both sides have text, so neither a leading nor a trailing "; "
      // appears.
      problems += (problems.empty() || duringTheWait.empty() ? L"" : L"; ") + duringTheWait;
      summary += L"\r\nDuring the wait: " + (duringTheWait.empty()
                                                 ? L"Tab, the box's owner and the status line held"
                                                 : duringTheWait);
    }
    // A wait without ticks proves nothing about responsiveness, so it counts as a problem and
    // turns the exit code into 1.
    if (simpleTicks == 0 || enhancedTicks == 0) {
      problems += L" (no ticks: the program ended too soon; give one that runs two seconds)";
    }
    Report(summary + (problems.empty() ? L"" : L"\r\nProblems: " + problems));
    return simpleEnded && enhancedEnded && problems.empty() ? 0 : 1;
  }

  void SetStatus(const std::wstring& text) { ::SetDlgItemTextW(dialog_, IDC_STATUS, text.c_str()); }

  void Report(const std::wstring& summary) {
    std::fputs(host::Utf8FromText(ToText(summary + L"\n")).c_str(), stdout);
    std::fflush(stdout);
    // In checking mode the result goes to standard output alone, since a box would hold the dialog
    // open until someone answered it.
    if (!args_.checkDuringTheWait) {
      host::Current().ShowMessageBox(ToText(summary), host::msgbox::kOkOnly, std::nullopt);
    }
  }

  WaitDialogArgs& args_;
  HWND dialog_ = nullptr;
  std::optional<DuringTheWait> checks_;
  unsigned ticks_ = 0;
  bool running_ = false;
  bool closeRequested_ = false;
};

}  // namespace

std::wstring WindowTextOf(HWND window) {
  // The extra element makes room for the terminating null, which the returned count leaves out:
  // for "OK" the buffer holds 3 and is cut back to 2.
  std::wstring text(static_cast<std::size_t>(::GetWindowTextLengthW(window)) + 1, L'\0');
  text.resize(
      static_cast<std::size_t>(::GetWindowTextW(window, &text[0], static_cast<int>(text.size()))));
  return text;
}

INT_PTR RunWaitDialog(HINSTANCE instance, WaitDialogArgs& args) {
  // A local object is enough: DialogBoxParamW returns after the dialog has closed, so the pointer
  // handed to it stays valid throughout.
  WaitDialog dialog(args);
  return ::DialogBoxParamW(instance, MAKEINTRESOURCEW(IDD_WAIT), nullptr, &WaitDialog::DialogProc,
                           reinterpret_cast<LPARAM>(&dialog));
}
