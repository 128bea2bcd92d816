// std::wstring (UTF-16 on Windows, UTF-32 elsewhere) to and from host::Text (UTF-16),
// so that the run's logic takes the quoting helper on every platform it is built for.
#pragma once

#include <string>

#include "host/Text.h"

namespace runheld::detail {

host::Text ToText(const std::wstring& wide);
std::wstring FromText(const host::Text& text);

}  // namespace runheld::detail
