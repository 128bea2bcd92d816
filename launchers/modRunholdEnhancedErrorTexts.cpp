/*
 * Builds the report texts whose wording depends on values known only at run time. Labelled and the
 * padded labels form single lines, and JoinLines puts them together. Functions that report a
 * failed system call take its number and text already captured in a SystemFailure, so nothing done
 * while building the text can change the error it reports.
 */
#include "launchers/modRunholdEnhancedErrorTexts.h"

#include <initializer_list>

namespace modRunholdEnhanced::error_text {
namespace {

// Callers split reports on CR LF; a trailing break would add an empty line of our own.
host::Text JoinLines(std::initializer_list<host::Text> lines) {
  host::Text joined;
  for (const host::Text& line : lines) {
    // Comparing addresses, not contents, finds the first line, so an empty or repeated line still
    // gets its break: three lines always give two breaks.
    if (&line != lines.begin()) joined += u"\r\n";
    joined += line;
  }
  return joined;
}

// The label brings its own colon and padding, so nothing is inserted before the number.
host::Text Labelled(const char16_t* label, std::int64_t number) {
  return label + host::DecimalText(number);
}

// The labels of one report share a width so that values line up in a fixed-width view.
constexpr char16_t kSystemError14[] = u"System Error: ";
// The number in each name is the label's full length, spaces included: "Description:" has 12
// characters and needs two spaces to reach 14. A changed label must keep its group's length.
constexpr char16_t kDescription14[] = u"Description:  ";
constexpr char16_t kSystemError19[] = u"System Error:      ";
constexpr char16_t kRunError19[] = u"Run Error:         ";
constexpr char16_t kErrorDescription19[] = u"Error Description: ";
constexpr char16_t kSystemErrorNumber21[] = u"System Error Number: ";
constexpr char16_t kErrorDescription21[] = u"Error Description:   ";
constexpr char16_t kDescription21[] = u"Description:         ";

}  // namespace

host::Text SetWindowTextFailure(host::WindowHandle window, const SystemFailure& failure) {
  return JoinLines({Labelled(u"An error occurred in SetWindowText with HWnd: ", window),
                    Labelled(kSystemError14, failure.number), kDescription14 + failure.text});
}

host::Text NotAnArray(const host::Text& typeName) {
  return JoinLines(
      {u"The parameter A_7_AB_1_MessageArray to F_7_AB_1_RunholdEnhanced is not an array.",
       u"Its TypeName is: '" + typeName + u"'."});
}

// Reports two errors, which may differ: first the run-time error raised by the launch, then the
// system's last error. Their four values all start after 19 characters.
host::Text LaunchFailure(const host::Text& commandLine, const host::RuntimeError& runError,
                         const SystemFailure& failure) {
  return JoinLines({u"The Shell command failed with command line \"" + commandLine + u"\"",
                    Labelled(kRunError19, runError.Number()),
                    kErrorDescription19 + runError.Description(),
                    Labelled(kSystemError19, failure.number), kErrorDescription19 + failure.text});
}

host::Text OpenProcessFailure(const SystemFailure& failure) {
  return JoinLines({u"An error occurred with OpenProcess.",
                    Labelled(kSystemError19, failure.number), kErrorDescription19 + failure.text});
}

host::Text WaitFailure(std::int32_t errorNumber, const SystemFailure& failure) {
  host::Text firstLine;
  switch (errorNumber) {
    case error::kWaitAbandoned:
      firstLine = u"An error occurred with the WaitForSingleObject function call: WAIT_ABANDONED.";
      break;
    case error::kWaitFailed:
      firstLine = u"An error occurred with the WaitForSingleObject function call: WAIT_FAILED";
      break;
    // Takes error::kWaitUnexpected and every other number without a case, so firstLine is never
    // left empty.
    default:
      firstLine = u"An unexpected error occurred with the WaitForSingleObject function call.";
      break;
  }
  return JoinLines({firstLine, Labelled(kSystemErrorNumber21, failure.number),
                    kErrorDescription21 + failure.text});
}

host::Text SetTimerFailure(const SystemFailure& failure) {
  return JoinLines({u"An error occurred setting the Windows Timer with SetTimer.",
                    Labelled(kSystemErrorNumber21, failure.number), kDescription21 + failure.text});
}

// Uses the 14-character labels like SetWindowTextFailure, but its first line names no window
// handle.
host::Text TickSetWindowTextFailurePrompt(const SystemFailure& failure) {
  return JoinLines({u"An error occurred with SetWindowText: ",
                    Labelled(kSystemError14, failure.number), kDescription14 + failure.text});
}

host::Text KillTimerFailurePrompt(const SystemFailure& failure) {
  return JoinLines({u"An error occurred with KillTimer.",
                    Labelled(kSystemErrorNumber21, failure.number), kDescription21 + failure.text});
}

}  // namespace modRunholdEnhanced::error_text
