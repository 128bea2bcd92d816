// Enhanced launch-and-wait: one program at a time, failures reported as numbered
// errors with the system's text, and rotating status texts in a window or control.
//
// Threading: every function belongs to the user-interface thread of the program that
// installed a host with host::SetCurrent (host/Host.h); there are no locks. A call of
// F_7_AB_1_RunholdEnhanced without an installed host throws std::logic_error before it
// touches anything but its two out-parameters; the cancel request and the queries never
// need a host.
//
// Texts: the calls take and give UTF-16 (host::Text). A status text written to a window
// handle goes through SetWindowTextA, so it is converted to the system's ANSI code page
// and a character that the code page lacks shows as the code page's default character
// (usually "?"); a control takes the text as it is. The system error texts in the error
// reports come from FormatMessageA in that code page.
//
// Boxes: the unit reports to its caller and shows a box itself only for a cycle time
// below 1 second, a status text that a tick cannot write to a window handle, and a
// status timer that cannot be stopped; each is modal, with the OK button only and the
// application's title (the host's setting).
#pragma once

#include <cstdint>

#include "host/Boolean.h"
#include "host/Object.h"
#include "host/Text.h"
#include "host/Variant.h"

namespace modRunholdEnhanced {

// The numbers that F_7_AB_1_RunholdEnhanced gives in A_7_AB_1_ErrorNumber; each comes
// with its own text in A_7_AB_1_ErrorText. Numbers 8 and 12 to 17 add the system's
// error number and text for the failed call to theirs. They never change meaning.
namespace error {
constexpr std::int32_t kNone = 0;                 // success, a cancelled wait, a cycle time below 1
constexpr std::int32_t kBlankCommandLine = 1;     // empty, or spaces only
constexpr std::int32_t kAlreadyRunning = 2;       // a run is under way; it goes on untouched
constexpr std::int32_t kNoTarget = 3;             // neither a control nor a window handle
constexpr std::int32_t kTwoTargets = 4;           // both a control and a window handle
constexpr std::int32_t kNotAWindow = 5;           // the window handle names no window
constexpr std::int32_t kNotAVisibleWindow = 6;    // the window exists but is hidden
constexpr std::int32_t kNoCaptionOrText = 7;      // the control takes neither property
constexpr std::int32_t kSetWindowTextFailed = 8;  // "Initializing" could not be written
constexpr std::int32_t kNotAnArray = 9;           // the message array is no array at all
constexpr std::int32_t kUnallocatedArray = 10;    // an array that never received storage
constexpr std::int32_t kNotStrings = 11;          // its first element is not a string
constexpr std::int32_t kLaunchFailed = 12;        // the program could not be started
constexpr std::int32_t kOpenProcessFailed = 13;   // started, but no handle to wait on
constexpr std::int32_t kWaitAbandoned = 14;       // a wait gave WAIT_ABANDONED
constexpr std::int32_t kWaitFailed = 15;          // a wait gave WAIT_FAILED
constexpr std::int32_t kWaitUnexpected = 16;      // a wait gave any other value
constexpr std::int32_t kSetTimerFailed = 17;      // the status timer could not be started
}  // namespace error

// Starts A_7_AB_1_CommandLine and waits until the program ends, showing status texts
// in the target meanwhile.
//
// Parameters:
// - A_7_AB_1_CommandLine: started exactly as given (not trimmed, not quoted). Empty or
//   spaces only (U+0020; a tab counts as text): error::kBlankCommandLine. With the
//   Win32 host a line holding a NUL or longer than 32,766 characters is refused before
//   anything starts: error::kLaunchFailed with run-time error 5. Which program starts is
//   the system's reading of the line: a bare name ("tool.exe") is looked for in the
//   calling program's folder, then in the current directory, then in the system folders
//   and the PATH, so a file of that name in the current directory runs instead of the
//   one meant; an unquoted path with a space runs its first word if that names a program
//   ("C:\My Tools\tool.exe" tries C:\My.exe first). Pass a full path in quotes,
//   arguments after it: u"\"C:\\My Tools\\tool.exe\" --quiet". A program that keeps to
//   bare names can take the current directory out of the search: the system leaves it
//   out while the environment variable NoDefaultCurrentDirectoryInExePath is set, to any
//   value, in the calling process.
// - Exactly one target for the status texts: the unit needs a visible window or a
//   control on a form to show them. A program with neither to give (a console program)
//   gets error::kNoTarget, and takes modRunholdSimple instead, whose boxes its host can
//   hand to the program (Win32HostOptions::boxReceiver), as examples/console-wait shows.
//   A_7_AB_1_MessageControl: a control on a form; it takes "Initializing" as its
//   "Caption", failing that as its "Text", and every later text through the same
//   property (status texts only while its form's window exists and is visible). The
//   unit keeps its own reference to it until the next control-target call.
//   A_7_AB_1_MessageHWnd: a window handle narrowed to 32 bits (0: none); it must exist
//   and be visible at the call; a tick finding it hidden or gone skips its text.
// - A_7_AB_1_MessageCycleTimeSeconds: seconds between two status texts, 1 or more.
//   Below 1 the unit shows a message box itself and returns False with error::kNone.
// - A_7_AB_1_MessageArray: a one-dimensional array whose elements are strings
//   (host::VariantArray::OfElements), copied in full at the call; errors 9, 10 and 11
//   refuse other values. Each tick moves the unit's message index on by one, back to
//   the lower bound past the upper one, and shows that element. The index starts at 0
//   when the program starts and carries over from one call to the next.
// - A_7_AB_1_WaitMilliseconds: the length of one wait step; 0 or less means 500. The
//   caller's window handles its messages once per step. With the Win32 host's
//   Win32HostOptions::wakeOnMessages a step ends as soon as a message waits, so this is
//   only the longest a message waits (and the status texts come on their ticks).
// - A_7_AB_1_ErrorNumber, A_7_AB_1_ErrorText (out): set to error::kNone and empty at
//   entry and always written; a number of the table above and its text.
// - A_7_AB_1_EndMessage: written to the target once the wait has ended (also after
//   errors 14 to 16), unless a cancel is pending then; empty writes nothing. A target
//   that refuses it is ignored.
//
// Result: True only when the program was seen to end. False with a number: refused or
// failed; nothing was started for 1 to 12 and 17, and for 13 to 16 the program was
// started and is not stopped. False with error::kNone: the wait was cancelled (the
// program runs on), or the cycle time was below 1.
//
// Throws (the out-parameters then hold error::kNone and empty, the unit is idle, every
// handle it opened is closed and its timer stopped, or its KillTimer box shown):
// - host::RuntimeError for a caller's mistake, before anything starts: a control whose
//   "Parent" chain does not reach a form with an "hwnd" (91, 438 or 13, as the objects
//   answer; the unit then holds the control and the command line already); a message
//   array with more than one dimension or with no element at its lower bound (9); a
//   cycle time whose period in milliseconds does not fit 32 bits (6).
// - host::RuntimeError or another exception that an event handler lets out of the pump,
//   once the program runs; the Win32 host lets none out (its window procedures keep them).
// - std::bad_alloc; std::logic_error without a host.
//
// Re-entrancy: the call dispatches the thread's messages after every wait step but the
// first, so window procedures, timers and other event handlers run nested inside it; a
// program that ends within the first step is reported before any message is handled.
// While a run waits, its status ticks also run inside any modal message box. A nested
// call of this function while a run waits returns False with error::kAlreadyRunning and
// changes nothing; a nested modRunholdSimple call runs normally. A quit request seen in
// the pump does not end the wait; it is left for the caller's own message loop.
host::Boolean F_7_AB_1_RunholdEnhanced(
    const host::Text& A_7_AB_1_CommandLine, const host::ObjectRef& A_7_AB_1_MessageControl,
    const std::int32_t& A_7_AB_1_MessageHWnd, const std::int32_t& A_7_AB_1_MessageCycleTimeSeconds,
    const host::Variant& A_7_AB_1_MessageArray, const std::int32_t& A_7_AB_1_WaitMilliseconds,
    std::int32_t& A_7_AB_1_ErrorNumber, host::Text& A_7_AB_1_ErrorText,
    const host::Text& A_7_AB_1_EndMessage);

// Asks the waiting run to stop waiting, and returns an empty Variant. Never fails.
// The run sees the request after its current step and pump and returns False with
// error::kNone, writing no end message; the program keeps running. Had that step seen
// the program end, the result is True, and a wait error of that step is reported.
// A request made while nothing waits stays pending for the next call that gets as far
// as waiting: that call starts its program, waits one step (without handling messages)
// and returns False with no end message, True only if the program ended within that
// step; the program is left running. Calls refused before the wait (errors 1 to 13, a
// cycle time below 1) leave the request pending. Ask F_7_AB_1_IsRunholdEnhancedRunning
// before you cancel.
host::Variant F_7_AB_1_CancelRunholdEnhanced();

// True from just before the program starts until its run ends (not while a call checks
// its arguments, and not for a refused nested call).
host::Boolean F_7_AB_1_IsRunholdEnhancedRunning();

// The command line of the run under way; after a call refused or raising past the
// blank test, that call's command line although nothing runs; empty once a run ended.
host::Text F_7_AB_1_RunholdEnhancedCommandLine();

// The exit code of the program that the last call of F_7_AB_1_RunholdEnhanced to end
// saw end, as a Long: ask it after a call that returned True. Codes above 2,147,483,647
// read negative (0xC0000005 as -1073741819); static_cast<std::uint32_t> gives the
// system's DWORD back. Empty when that call did not see its program end (any error
// number, a cancel, a cycle time below 1, a call that raised before its wait), in the
// rare case that the system could not tell the code, and before any call has ended. A
// call refused with error::kAlreadyRunning changes nothing, so it still answers for
// the call before. Never fails.
host::Variant F_7_AB_1_RunholdEnhancedExitCode();

}  // namespace modRunholdEnhanced
