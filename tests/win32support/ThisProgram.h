// This program's file, and the tests' child program (tests/child) beside it.
#pragma once

#include <string>

namespace win32_test {

// The full path of this program's file; empty when it is too long to be read.
std::wstring ThisProgramPath();

// "<this program's folder>\<name>".
std::wstring BesideThisProgram(const wchar_t* name);

// runheld_child.exe beside this program, and a command line of it: the path quoted,
// then `arguments`.
std::wstring ChildPath();
std::wstring ChildCommandLine(const std::wstring& arguments);

}  // namespace win32_test
