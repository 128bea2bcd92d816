// The fake's texts: system messages, the search path and the ANSI code page.
#include <algorithm>
#include <cctype>
#include <stdexcept>

#include "host/fake/FakeHost.h"

namespace host::fake {

namespace {

std::string LowerAscii(std::string text) {
  for (char& c : text) c = static_cast<char>(std::tolower(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace

// ---- Scripting.

void FakeHost::SetSystemMessage(std::uint32_t messageId, std::string text) {
  systemMessages_[messageId] = std::move(text);
}

void FakeHost::AddFileOnPath(std::string name, std::string fullPath) {
  filesOnPath_[LowerAscii(std::move(name))] = std::move(fullPath);
}

void FakeHost::RemoveFileFromPath(const std::string& name) { filesOnPath_.erase(LowerAscii(name)); }

// ---- Host.

std::uint32_t FakeHost::FormatMessageA(std::uint32_t flags, const void* /*source*/,
                                       std::uint32_t messageId, std::uint32_t /*languageId*/,
                                       std::string& buffer, std::uint32_t size,
                                       const void* /*arguments*/) {
  // A size larger than the buffer would let the real function write past its end.
  if (size > buffer.size()) {
    throw std::logic_error("FakeHost::FormatMessageA: size exceeds the buffer");
  }
  const bool fromSystem = (flags & win::kFormatMessageFromSystem) != 0;
  const auto found = systemMessages_.find(messageId);
  const bool fits = found != systemMessages_.end() && found->second.size() < size;
  if (const std::optional<Fault> fault = Enter(Call::kFormatMessage, fromSystem && fits)) {
    // An odd count comes with nothing written: the buffer holds what the caller put there.
    return FaultAnswer<std::uint32_t>(*fault, 0);
  }
  if (!fromSystem) {
    lastError_ = win::kErrorInvalidParameter;
    return 0;
  }
  if (found == systemMessages_.end()) {
    lastError_ = win::kErrorMrMidNotFound;
    return 0;
  }
  if (!fits) {
    lastError_ = win::kErrorInsufficientBuffer;
    return 0;
  }
  const std::string& text = found->second;
  std::copy(text.begin(), text.end(), buffer.begin());
  buffer[text.size()] = '\0';
  lastError_ = 0;
  return static_cast<std::uint32_t>(text.size());
}

// As the real backend: the caller passes the name, the search gets a MAX_PATH buffer,
// and the buffer comes back holding the full path (found) or the name (not found).
std::int32_t FakeHost::PathFindOnPathA(std::string& buffer) {
  const std::string name = buffer.substr(0, buffer.find('\0'));
  pathSearches_.push_back(name);
  const bool bufferFits = buffer.size() < win::kMaxPath;
  const auto found = filesOnPath_.find(LowerAscii(name));
  const bool onPath = found != filesOnPath_.end() && found->second.size() < win::kMaxPath;
  if (const std::optional<Fault> fault = Enter(Call::kPathFindOnPath, bufferFits && onPath)) {
    return FaultAnswer<std::int32_t>(*fault, 0);
  }
  if (!bufferFits) {
    lastError_ = win::kErrorFilenameExcedRange;
    return 0;
  }
  if (!onPath) {
    buffer = name;
    lastError_ = win::kErrorFileNotFound;
    return 0;
  }
  buffer = found->second;
  lastError_ = 0;
  return 1;
}

std::string FakeHost::ToAnsi(const Text& text) const {
  std::string ansi;
  ansi.reserve(text.size());
  for (std::size_t i = 0; i < text.size(); ++i) {
    const char16_t unit = text[i];
    if (unit <= 0xFF) {
      ansi.push_back(static_cast<char>(unit));
      continue;
    }
    // One '?' per character, so a surrogate pair gives one, not two.
    const bool pair = unit >= 0xD800 && unit <= 0xDBFF && i + 1 < text.size() &&
                      text[i + 1] >= 0xDC00 && text[i + 1] <= 0xDFFF;
    if (pair) ++i;
    ansi.push_back('?');
  }
  return ansi;
}

Text FakeHost::FromAnsi(const std::string& ansi) const {
  Text text;
  text.reserve(ansi.size());
  for (const char c : ansi) text.push_back(static_cast<char16_t>(static_cast<unsigned char>(c)));
  return text;
}

}  // namespace host::fake
