#include "RunBothUnits.h"

#include <cstdint>
#include <cstdio>
#include <memory>
#include <optional>

#include "host/Host.h"
#include "host/win32/WindowControl.h"
#include "launchers/modRunholdEnhanced.h"
#include "launchers/modRunholdSimple.h"

namespace {

constexpr wchar_t kEndMessage[] = L"The program has ended.";

// The units take UTF-16 text; on Windows wchar_t is the same width.
host::Text ToText(const std::wstring& text) { return host::Text(text.begin(), text.end()); }
std::wstring ToWide(const host::Text& text) { return std::wstring(text.begin(), text.end()); }

struct WaitOutcome {
  bool returnedTrue = false;
  unsigned ticksWhileWaiting = 0;
  std::wstring problem;  // empty when nothing else went wrong

  bool Passed() const { return returnedTrue && ticksWhileWaiting > 0 && problem.empty(); }
};

WaitOutcome RunSimple(ExampleWindow& window, const host::Text& commandLine) {
  window.SetStatusText(L"RunholdSimple waits for the program...");
  const unsigned ticksBefore = window.Ticks();
  // Failures show in the unit's own message box; we learn only True or False.
  const host::Boolean result = modRunholdSimple::F_7_AB_1_RunholdSimple(commandLine);
  return {.returnedTrue = result != host::kFalse,
          .ticksWhileWaiting = window.Ticks() - ticksBefore,
          .problem = {}};
}

WaitOutcome RunEnhanced(ExampleWindow& window, const host::Text& commandLine) {
  const host::Variant statusTexts = host::Variant::FromArray(host::VariantArray::OfElements(
      0,
      {host::Variant::FromString(u"RunholdEnhanced waits for the program..."),
       host::Variant::FromString(u"Still waiting; the counter above keeps ticking.")},
      u"String"));
  // The status line "By Reference To Control": the unit writes every text into its
  // "Caption", which is the window text, and finds the window that holds it itself.
  const auto statusLine = std::make_shared<host::win32::WindowControl>(window.StatusLine());
  std::int32_t errorNumber = modRunholdEnhanced::error::kNone;
  host::Text errorText;
  const unsigned ticksBefore = window.Ticks();
  const host::Boolean result = modRunholdEnhanced::F_7_AB_1_RunholdEnhanced(
      commandLine, statusLine, /*no window handle*/ 0, /*cycle seconds*/ 1, statusTexts,
      /*wait step ms*/ 100, errorNumber, errorText, ToText(kEndMessage));
  WaitOutcome outcome{.returnedTrue = result != host::kFalse,
                      .ticksWhileWaiting = window.Ticks() - ticksBefore,
                      .problem = {}};
  if (errorNumber != modRunholdEnhanced::error::kNone) {
    outcome.problem = L"error " + std::to_wstring(errorNumber) + L": " + ToWide(errorText);
  } else if (outcome.returnedTrue && window.StatusText() != kEndMessage) {
    outcome.problem = L"the status line does not show the end message";
  }
  return outcome;
}

std::wstring Describe(const wchar_t* unit, const WaitOutcome& outcome) {
  std::wstring line = std::wstring(unit) + (outcome.returnedTrue ? L": True, " : L": False, ") +
                      std::to_wstring(outcome.ticksWhileWaiting) + L" timer ticks while waiting";
  if (!outcome.problem.empty()) {
    line += L" (" + outcome.problem + L")";
  } else if (outcome.ticksWhileWaiting == 0) {
    // A program that ends within the first wait step is reported before any pump.
    line += L" (no pump: the program ended too soon; give one that runs a second or more)";
  }
  return line;
}

void Report(ExampleWindow& window, const std::wstring& summary, bool showSummaryBox) {
  std::fputs(host::Utf8FromText(ToText(summary + L"\n")).c_str(), stdout);
  std::fflush(stdout);
  window.SetStatusText(summary);
  if (showSummaryBox) {
    host::Current().ShowMessageBox(ToText(summary), host::msgbox::kOkOnly, std::nullopt);
  }
}

}  // namespace

int RunBothUnits(ExampleWindow& window, const std::wstring& commandLine, bool showSummaryBox,
                 WaitChecks* checks) {
  const host::Text command = ToText(commandLine);
  try {
    const WaitOutcome simple = RunSimple(window, command);
    std::wstring summary = Describe(L"RunholdSimple", simple);
    // A close during the first wait means the user is done: no second program.
    if (window.CloseRequested()) {
      Report(window, summary + L"\r\nClosed before RunholdEnhanced ran.", showSummaryBox);
      return 1;
    }
    if (checks != nullptr) checks->Start();
    const WaitOutcome enhanced = RunEnhanced(window, command);
    summary += L"\r\n" + Describe(L"RunholdEnhanced", enhanced);
    const std::wstring problems = checks != nullptr ? checks->Problems() : L"";
    if (checks != nullptr) {
      summary += L"\r\nDuring the wait: " +
                 (problems.empty() ? L"Tab and the box's owner held" : problems);
    }
    Report(window, summary, showSummaryBox);
    return simple.Passed() && enhanced.Passed() && problems.empty() ? 0 : 1;
  } catch (const host::RuntimeError& error) {
    // The enhanced unit raises only for caller mistakes, which this program avoids.
    Report(
        window,
        L"Run-time error " + std::to_wstring(error.Number()) + L": " + ToWide(error.Description()),
        showSummaryBox);
    return 2;
  }
}

void CancelTheRunningUnit() {
  // A cancel sent to a unit that is not waiting would stay pending for its next run.
  if (modRunholdSimple::F_7_AB_1_IsRunholdSimpleRunning() != host::kFalse) {
    modRunholdSimple::F_7_AB_1_CancelRunholdSimple();
  }
  if (modRunholdEnhanced::F_7_AB_1_IsRunholdEnhancedRunning() != host::kFalse) {
    modRunholdEnhanced::F_7_AB_1_CancelRunholdEnhanced();
  }
}
