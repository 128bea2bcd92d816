// Simple launch-and-wait: starts a command line, waits until the program ends while
// the caller's window stays responsive, and shows every failure in a message box.
//
// Threading: every function belongs to the user-interface thread of the program that
// installed a host with host::SetCurrent (host/Host.h); there are no locks. A call of
// F_7_AB_1_RunholdSimple without an installed host throws std::logic_error before it
// starts anything; the cancel request and the queries never need a host.
//
// Boxes: modal, with the OK button only and the application's title (the host's
// setting). The system error texts in them come from FormatMessageA in the system's
// ANSI code page. A program with nobody at the desktop (a console program) gives the
// Win32 host a box receiver (Win32HostOptions::boxReceiver), which takes each box's
// title and text instead of the screen.
#pragma once

#include "host/Boolean.h"
#include "host/Text.h"
#include "host/Variant.h"

namespace modRunholdSimple {

// Starts A_7_AB_1_CommandLine exactly as given (not trimmed, not quoted) and waits in
// steps of 500 ms until the program ends. The Win32 host can shape both
// (host/win32/Win32Host.h): with Win32HostOptions::wakeOnMessages a step ends as soon
// as a message waits, so 500 ms is only the longest; its LaunchSettings give the
// program's working directory and window, and can make the wait last until every
// process that the program starts has ended too.
//
// Which program starts is the system's reading of the line. A bare name ("tool.exe") is
// looked for in the calling program's folder, then in the current directory, then in
// the system folders and the PATH, so a file of that name in the current directory runs
// instead of the one meant; an unquoted path with a space runs its first word if that
// names a program ("C:\My Tools\tool.exe" tries C:\My.exe first). Pass a full path in
// quotes, arguments after it: u"\"C:\\My Tools\\tool.exe\" --quiet". A program that
// keeps to bare names can take the current directory out of the search: the system
// leaves it out while the environment variable NoDefaultCurrentDirectoryInExePath is
// set, to any value, in the calling process.
//
// Result: True when the program was seen to end. False when the wait was cancelled (no
// box; the program runs on), or after a box that tells the failure: a command line that
// is empty or spaces only (U+0020; a tab counts as text), a start that failed (with the
// run time's error number and text; with the Win32 host a line holding a NUL or longer
// than 32,766 characters is refused so, before anything starts), a start that gave no
// process id, no handle to wait on, or a failed wait (with the system's error number and
// text). After the last two the program is not stopped.
//
// Throws no host::RuntimeError: the start's is reported in its box, and errors out of
// the pump and the failure boxes are dropped. An exception of another kind that an event
// handler lets out of the pump passes through with the unit idle and the handle closed
// (the Win32 host lets none out); std::bad_alloc; std::logic_error without a host.
//
// Re-entrancy: the call dispatches the thread's messages after every wait step but the
// first, so window procedures, timers and other event handlers run nested inside it; a
// program that ends within the first step is reported before any message is handled. A
// quit request seen in the pump does not end the wait; it is left for the caller's own
// message loop. There is no guard against a nested call: it runs its own program on the
// unit's one set of state, so while it waits the queries report it, and once it has
// returned they report no run (False, empty) although the outer call still waits; a
// cancel made then still ends the outer wait. A nested modRunholdEnhanced call runs
// normally.
host::Boolean F_7_AB_1_RunholdSimple(const host::Text& A_7_AB_1_CommandLine);

// Asks the waiting call to stop waiting, and returns an empty Variant. Never fails.
// The call sees the request after its current step and pump and returns False without
// a box (True if that step saw the program end); the program keeps running. A request
// made during a nested call ends the nested wait only, and that call's end clears it.
// A request made while nothing waits stays pending for the next call that gets a handle
// to its program: that call starts the program, waits one step (without handling
// messages) and returns False, True only if the program ended within that step; the
// program is left running. A blank command line or a failed start leaves the request
// pending; a start without a handle to wait on clears it. Ask
// F_7_AB_1_IsRunholdSimpleRunning before you cancel.
host::Variant F_7_AB_1_CancelRunholdSimple();

// True from the program's start until the call that waits for it ends (see the nested
// case above).
host::Boolean F_7_AB_1_IsRunholdSimpleRunning();

// The command line of the call that waits; after a call whose start failed or gave no
// process id, that call's command line although nothing runs; empty once a wait ended.
host::Text F_7_AB_1_RunholdSimpleCommandLine();

// The exit code of the program that the last call of F_7_AB_1_RunholdSimple to end saw
// end, as a Long: ask it after a call that returned True. Codes above 2,147,483,647 read
// negative (0xC0000005 as -1073741819); static_cast<std::uint32_t> gives the system's
// DWORD back. Empty when that call did not see its program end (a blank line, a failed
// start or wait, no handle to wait on, a cancel), in the rare case that the system could
// not tell the code, and before any call has ended. While an outer call still waits it
// answers for a nested call that has ended; the outer call's end replaces that. Never
// fails.
host::Variant F_7_AB_1_RunholdSimpleExitCode();

}  // namespace modRunholdSimple
