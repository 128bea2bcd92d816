// What the driver tells the person (or ctest) watching it: each thing a user would see,
// and the check that did not hold, which ends the scenario.
#pragma once

#include <stdexcept>
#include <string>

#include "tests/win32support/Utf8.h"

namespace e2e {

class ScenarioFailure : public std::runtime_error {
 public:
  explicit ScenarioFailure(const std::wstring& what);
};

// One line on stdout, "  <line>", with CR and LF shown as \r and \n.
void Say(const std::wstring& line);

[[noreturn]] void Fail(const std::wstring& what);
void Check(bool condition, const std::wstring& what);

// "\"text\"" with CR and LF written as \r and \n, so a prompt prints on one line.
std::wstring Quoted(const std::wstring& text);

using win32_test::Utf8;

}  // namespace e2e
