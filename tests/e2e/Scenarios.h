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
// The scenario of that name; for a name that ends in '.', every scenario it starts.
std::vector<const Scenario*> FindScenarios(const std::wstring& name);

}  // namespace e2e
