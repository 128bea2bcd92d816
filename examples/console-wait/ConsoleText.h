// The program's own command line and its two standard streams, for UTF-16 text.
#pragma once

#include <windows.h>

#include <vector>

#include "host/Text.h"

// What follows the program's own name on its command line, quoting kept as typed.
host::Text CommandLineTail();
// The program's arguments after its own name, split as the system splits them.
std::vector<host::Text> Arguments();

// Writes `text` and a line break to the stream (STD_OUTPUT_HANDLE, STD_ERROR_HANDLE): to
// a console as it is, to a file or pipe as UTF-8.
void WriteLine(DWORD stream, const host::Text& text);
