// Standard streams to memory, files, handles and the NUL device, and input fed from
// memory or a file: 100 MB on output and error at once reach the caller whole, with no
// deadlock whichever stream the program fills first.
#include <gtest/gtest.h>

#include "host/win32/UniqueHandle.h"
#include "run/Run.h"
#include "tests/win32support/StreamPattern.h"
#include "tests/wine/run/RunChild.h"

namespace {

using runheld::Stream;
using win32_test::PatternOf;
using wine_test::ChildWith;
using wine_test::TemporaryFile;

constexpr std::uint64_t kHundredMegabytes = 100ull * 1024 * 1024;

runheld::RunOptions Writing(std::uint64_t output, std::uint64_t error) {
  runheld::RunOptions options =
      ChildWith({L"write", std::to_wstring(output), std::to_wstring(error)});
  // A deadlock between the two streams then ends as a timeout, which the tests see as a failed
  // outcome instead of hanging.
  options.timeout = std::chrono::seconds(100);
  options.onTimeout = runheld::OnTimeout::kEndProgram;
  return options;
}

// The comparison of two 100 MB strings would print them whole on a failure.
void ExpectPattern(const std::string& bytes, int stream, std::uint64_t size) {
  // A wrong size returns from this helper alone, before the pattern is built; the calling test
  // goes on to its next check.
  ASSERT_EQ(bytes.size(), size);
  EXPECT_TRUE(bytes == PatternOf(stream, size)) << "stream " << stream << " differs";
}

TEST(RunStreamsTest, HundredMegabytesOnOutputAndErrorAtOnceAreCapturedWhole) {
  // Both streams far exceed what a pipe buffers, so the child can finish only if output and error
  // are drained side by side.
  runheld::RunOptions options = Writing(kHundredMegabytes, kHundredMegabytes);
  options.output = Stream::Capture();
  options.error = Stream::Capture();
  const runheld::RunResult result = runheld::Run(options);
  ASSERT_EQ(result.outcome, runheld::Outcome::kExited);
  EXPECT_EQ(result.exitCode, 0u);
  ExpectPattern(result.output, 1, kHundredMegabytes);
  ExpectPattern(result.error, 2, kHundredMegabytes);
}

TEST(RunStreamsTest, HundredMegabytesOnOutputAndErrorGoToAFileAndOnAFilesEnd) {
  TemporaryFile output(L"output.bin");
  TemporaryFile error(L"error.bin");
  error.Write("before\n");
  runheld::RunOptions options = Writing(kHundredMegabytes, kHundredMegabytes);
  options.output = Stream::ToFile(output.Path());
  options.error = Stream::AppendTo(error.Path());
  ASSERT_TRUE(runheld::Run(options).Succeeded());
  ExpectPattern(output.Read(), 1, kHundredMegabytes);
  const std::string appended = error.Read();
  // This also guards the next line: substr(7) throws on a string shorter than seven bytes, and
  // such a string fails here.
  ASSERT_EQ(appended.substr(0, 7), "before\n");
  ExpectPattern(appended.substr(7), 2, kHundredMegabytes);
}

// Both streams must write through one file position. The file then holds 5000 bytes, error's 2000
// followed by output's 3000; with a position each, both would start at 0 and overwrite one
// another. The 100000 bytes written beforehand must be gone.
TEST(RunStreamsTest, OutputAndErrorToOneFileShareIt) {
  TemporaryFile both(L"both.bin");
  both.Write(std::string(100000, 'x'));  // emptied first
  runheld::RunOptions options = Writing(3000, 2000);
  options.output = Stream::ToFile(both.Path());
  options.error = Stream::ToFile(both.Path());
  ASSERT_TRUE(runheld::Run(options).Succeeded());
  EXPECT_EQ(both.Read(), PatternOf(2, 2000) + PatternOf(1, 3000));
}

TEST(RunStreamsTest, InputComesFromMemoryAFileOrNothing) {
  TemporaryFile input(L"input.bin");
  // 3145745 bytes: more than one pipe buffer, and the odd 17 make the last piece a short one.
  const std::string bytes = PatternOf(1, 3 * 1024 * 1024 + 17);
  input.Write(bytes);
  // The two empty inputs must reach their end at once, or the echoing child would wait for more
  // until the timeout.
  const struct {
    const char* what;
    Stream input;
    std::string expected;
  } cases[] = {
      {"memory", Stream::FromMemory(bytes), bytes},
      {"empty memory", Stream::FromMemory({}), ""},
      {"a file", Stream::FromFile(input.Path()), bytes},
      {"the NUL device", Stream::Null(), ""},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.what);
    runheld::RunOptions options = ChildWith({L"echo"});
    options.input = c.input;
    options.output = Stream::Capture();
    options.timeout = std::chrono::seconds(30);
    const runheld::RunResult result = runheld::Run(options);
    ASSERT_TRUE(result.Succeeded()) << static_cast<int>(result.outcome);
    // Compared as a bool so that a failure prints the size and not megabytes of pattern.
    EXPECT_TRUE(result.output == c.expected) << result.output.size() << " bytes";
  }
}

TEST(RunStreamsTest, AHandleOfTheCallersGetsTheOutputAndStaysTheCallers) {
  TemporaryFile file(L"handle.bin");
  // FILE_SHARE_READ is needed by the Read at the end, which opens the file while this handle is
  // still open.
  const host::win32::UniqueFileHandle own(::CreateFileW(file.Path().c_str(), GENERIC_WRITE,
                                                        FILE_SHARE_READ, nullptr, CREATE_ALWAYS,
                                                        FILE_ATTRIBUTE_NORMAL, nullptr));
  ASSERT_TRUE(own);
  runheld::RunOptions options = Writing(5000, 0);
  options.output = Stream::Handle(own.get());
  options.error = Stream::Null();
  ASSERT_TRUE(runheld::Run(options).Succeeded());
  // Still ours: it writes on after the program's output.
  DWORD written = 0;
  // Fails if the run closed the handle. The mark must land at offset 5000, after the program's
  // bytes, which shows that the program moved this same handle's position.
  ASSERT_TRUE(::WriteFile(own.get(), "!", 1, &written, nullptr));
  ::FlushFileBuffers(own.get());
  EXPECT_EQ(file.Read(), PatternOf(1, 5000) + "!");
}

}  // namespace
