// One command line through each unit, checked for what a program that takes the
// units relies on: each returns True, and the window kept handling its messages while
// it waited.
#pragma once

#include <string>

#include "ExampleWindow.h"
#include "WaitChecks.h"

// Gives the exit code: 0 when both checks held for both units, and `checks` (if any)
// held during the enhanced unit's wait. The summary goes to standard output, and into a
// message box when showSummaryBox is set.
int RunBothUnits(ExampleWindow& window, const std::wstring& commandLine, bool showSummaryBox,
                 WaitChecks* checks);

// For the window's close while a unit waits: ends that wait, leaves the program running.
void CancelTheRunningUnit();
