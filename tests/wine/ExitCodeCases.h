// The exit codes that both units' tests read back from the child: small and large ones
// (259 is what the system gives while a process runs), each from a program that ends
// within the first wait and from one that the unit's loop sees end.
#pragma once

#include <functional>

#include "host/Text.h"
#include "host/Variant.h"

namespace wine_test {

// Runs each case's child command line through `runAndReadExitCode`, which calls a unit
// (checking its result) and gives the exit code that the unit then reports, and checks
// that code against the one the child ended with.
void ExpectEachExitCodeComesBack(
    const std::function<host::Variant(const host::Text& commandLine)>& runAndReadExitCode);

}  // namespace wine_test
