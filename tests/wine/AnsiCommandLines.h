// The table of arguments that the ANSI code page in force could re-split, run by the
// suite of the default code page and by the one under 932.
#pragma once

namespace wine_test {

// Each list through host::CommandLineFromArguments and the child, which must split it as
// given (CommandLineToArgvW, its C run time) and as the code page writes it (its split of
// GetCommandLineA), or refused where no line can do both.
void ExpectNoListSplitsOtherwiseThroughTheAnsiCommandLine();

}  // namespace wine_test
