// The runs the example makes of the tests' child program (tests/child), each checked
// against what runheld::Run documents for it.
#pragma once

#include <string>

class CounterWindow;

// Empty when every run came out as documented, else what did not.
std::wstring RunAndCheck(const std::wstring& child, const CounterWindow& window);
