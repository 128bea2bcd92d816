// The bytes that the test child writes to a stream, so that a test can tell output
// from error and see a byte lost, doubled or moved, not only a count.
#pragma once

#include <cstdint>
#include <string>

namespace win32_test {

// Byte `at` of stream 1 (output) or 2 (error): runs of different lengths, so that no
// shift by a pipe's or a read's size gives the same bytes.
inline char PatternByte(int stream, std::uint64_t at) {
  return stream == 1 ? static_cast<char>('a' + at % 23) : static_cast<char>('A' + at % 19);
}

inline std::string PatternOf(int stream, std::uint64_t size) {
  std::string bytes(size, '\0');
  for (std::uint64_t i = 0; i < size; ++i) bytes[i] = PatternByte(stream, i);
  return bytes;
}

}  // namespace win32_test
