#include "host/SystemErrorText.h"

namespace host {

namespace {
// 159 characters of text and the terminating zero: a longer system text is not cut
// off but reported as missing.
constexpr std::uint32_t kBufferCapacity = 160;
const char16_t kNoDescription[] = u"NO ERROR DESCRIPTION AVAILABLE";
}  // namespace

Text SystemErrorText(Host& host, std::int32_t errorNumber) {
  if (errorNumber == 0) return Text();

  std::string buffer(kBufferCapacity, ' ');
  const std::uint32_t unused = 0;
  std::int32_t textLength = 0;
  try {
    textLength = static_cast<std::int32_t>(host.FormatMessageA(
        win::kFormatMessageFromSystem | win::kFormatMessageIgnoreInserts, &unused,
        static_cast<std::uint32_t>(errorNumber), 0, buffer, kBufferCapacity, &unused));
  } catch (const RuntimeError&) {
    textLength = 0;
  }
  // A count beyond what the buffer can hold cannot be a text the system wrote.
  if (textLength <= 0 || static_cast<std::uint32_t>(textLength) >= kBufferCapacity ||
      static_cast<std::size_t>(textLength) > buffer.size()) {
    return kNoDescription;
  }
  return host.FromAnsi(buffer.substr(0, static_cast<std::size_t>(textLength)));
}

}  // namespace host
