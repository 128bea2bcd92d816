// The scenarios the driver plays: each a short script of user steps.
#pragma once

#include <string>
#include <vector>

#include "Steps.h"

namespace e2e {

struct Scenario {
  std::wstring name;
  std::wstring story;  // one line for the person reading the log
  std::vector<Step> steps;
};

const std::vector<Scenario>& AllScenarios();
const Scenario* FindScenario(const std::wstring& name);

}  // namespace e2e
