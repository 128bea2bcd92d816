// Real controls made from rows of the form's design table.
#pragma once

#include <functional>
#include <map>
#include <memory>
#include <span>

#include "app/frmtest/frmTestDesign.h"
#include "forms/Control.h"
#include "forms/Form.h"
#include "host/Text.h"

namespace app::shell {

// The controls by their design names.
using ControlsByName = std::map<host::Text, std::shared_ptr<forms::Control>>;

// Creates every control of `design` on `form`, frames before what they hold, in tab
// order (the order of creation is the order in which Tab visits them). `onClick` gives
// the Click handler of a control by name (empty for none).
ControlsByName CreateControls(
    forms::Form& form, std::span<const ControlDesign> design,
    const std::function<std::function<void()>(const host::Text&)>& onClick);

}  // namespace app::shell
