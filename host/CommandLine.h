// A command line for LaunchProgram (and so for the units' calls) from a program's path
// and the arguments it is to receive.
#pragma once

#include <functional>
#include <string>
#include <vector>

#include "host/Text.h"

namespace host {

// How the ANSI code page in force writes a text, the system's best fit included: what a
// program that reads its command line through the ANSI entry points (GetCommandLineA,
// an ANSI main's argv) receives for it. Host::ToAnsi is one.
using AnsiConversion = std::function<std::string(const Text&)>;

// The program's path in quotes, then each argument after a space, quoted where it must
// be, so that the program receives exactly `arguments` as its argv[1] onwards, as both
// CommandLineToArgvW and the C run time (Microsoft's and MinGW's) split a command line:
// an argument that is empty or holds a space, tab, line feed, vertical tab or quote goes
// in quotes; inside them each quote is written \" and the backslashes right before a
// quote or the closing quote are doubled; any other backslash, and every character
// outside ASCII, stays as it is. An argument that needs none of it is written as it is.
//
// A program that reads the line through the ANSI entry points gets it converted by the
// code page in force, whose best fit turns some characters into ASCII ones (under 1252
// U+3000 and U+2002 become spaces, U+FF02 a quote, U+FF3C a backslash; under 932 U+00A5
// a backslash). An argument holding one that becomes a space, tab, line feed or
// vertical tab is quoted, so that it arrives whole there too (with that character as
// the code page wrote it). One that becomes a quote or a backslash cannot be written for
// both readers at once: it raises RuntimeError 5 naming the argument and the character,
// as does a program path holding one that becomes a quote. `toAnsi` is asked only for
// characters outside ASCII; without it, the installed host's ToAnsi is, so that a line of
// ASCII alone needs no host.
//
// The program's own path is never split at spaces (its quotes hold it whole) and cannot
// carry a quote. A path with a quote or a zero, an empty path, or an argument with a
// zero raises RuntimeError 5 ("Invalid procedure call or argument"): no command line
// can give them.
//
// Not exactly as given, whatever the quotes: a program built with wildcard expansion
// (MinGW's default C run time, Microsoft's with setargv.obj) expands an argument with
// * or ? into the names of the files that match, even when it was quoted.
//
// Not for cmd.exe: a batch file, or a line that `cmd /c` runs, is read by cmd.exe's own
// rules (^ & | < > % and its own quoting), which these quotes do not cover.
Text CommandLineFromArguments(const Text& program, const std::vector<Text>& arguments);
Text CommandLineFromArguments(const Text& program, const std::vector<Text>& arguments,
                              const AnsiConversion& toAnsi);

}  // namespace host
