// Wide text as UTF-8: for test messages and the end-to-end driver's report.
#pragma once

#include <string>

#include "host/Text.h"
#include "host/win32/WideText.h"

namespace win32_test {

inline std::string Utf8(const std::wstring& text) {
  return host::Utf8FromText(host::win32::FromWide(text));
}

}  // namespace win32_test
