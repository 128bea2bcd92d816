// Every way the form can be closed from outside the program or by the system, from
// every state a user can leave it in: each one ends with the form gone, every waiting
// command's box shown and answered, no Notepad ended, and the program ended by itself.
#pragma once

#include <vector>

#include "Scenarios.h"

namespace e2e {

// Named "ending.<way>.<state>".
std::vector<Scenario> EndingScenarios();

}  // namespace e2e
