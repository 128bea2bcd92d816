// A command line for LaunchProgram (and so for the units' calls) from a program's path
// and the arguments it is to receive.
#pragma once

#include <vector>

#include "host/Text.h"

namespace host {

// The program's path in quotes, then each argument after a space, quoted where it must
// be, so that the program receives exactly `arguments` as its argv[1] onwards, as both
// CommandLineToArgvW and the C run time (Microsoft's and MinGW's) split a command line:
// an argument that is empty or holds a space, tab, line feed, vertical tab or quote goes
// in quotes; inside them each quote is written \" and the backslashes right before a
// quote or the closing quote are doubled; any other backslash, and every character
// outside ASCII, stays as it is. An argument that needs none of it is written as it is.
//
// The program's own path is never split at spaces (its quotes hold it whole) and cannot
// carry a quote. A path with a quote or a zero, an empty path, or an argument with a
// zero raises RuntimeError 5 ("Invalid procedure call or argument"): no command line
// can give them.
//
// Not for cmd.exe: a batch file, or a line that `cmd /c` runs, is read by cmd.exe's own
// rules (^ & | < > % and its own quoting), which these quotes do not cover.
Text CommandLineFromArguments(const Text& program, const std::vector<Text>& arguments);

}  // namespace host
