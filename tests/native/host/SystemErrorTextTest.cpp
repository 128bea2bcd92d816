/*
 * Checks how a system error number becomes text through the host's FormatMessageA. Zero gives an
 * empty text without a call; each other number tried here costs exactly one call, and its text
 * comes back unchanged apart from the conversion to UTF-16. When the lookup finds nothing, finds
 * too much for the buffer or raises, the fixed fallback text is returned instead. A recording
 * subclass of the fake host then shows the arguments of that call.
 */
#include <gtest/gtest.h>

#include <optional>

#include "host/SystemErrorText.h"
#include "host/fake/FakeHost.h"

namespace {

using host::Text;
using host::fake::FakeHost;

const Text kNone = u"NO ERROR DESCRIPTION AVAILABLE";

TEST(SystemErrorTextTest, ZeroMakesNoCallAndKeepsLastSystemError) {
  FakeHost fake;
  // Zero gets a message of its own, so the empty result below can only mean that it was not looked
  // up, not that the lookup found nothing.
  fake.SetSystemMessage(0, "The operation completed successfully.\r\n");
  fake.SetLastSystemError(1400);
  EXPECT_EQ(host::SystemErrorText(fake, 0), u"");
  EXPECT_EQ(fake.FormatMessageCount(), 0);
  EXPECT_EQ(fake.LastSystemError(), 1400);
}

TEST(SystemErrorTextTest, Lookups) {
  struct Case {
    const char* name;
    std::int32_t number;
    std::optional<std::string> systemText;  // what the system has for the number
    bool raises;
    Text expected;
  };
  // The lookup offers 160 characters and the terminating null takes one of them, so 159 is the
  // longest message that fits.
  const std::string fits(157, 'f');     // + CR LF = 159 characters
  const std::string tooLong(158, 'l');  // + CR LF = 160 characters
  const Case cases[] = {
      {"text keeps its CR LF", 2, "The system cannot find the file specified.\r\n", false,
       u"The system cannot find the file specified.\r\n"},
      {"ANSI text converted", 5, "Zugriff verweigert: \xE4\r\n", false,
       u"Zugriff verweigert: \u00E4\r\n"},
      {"no text", 1234, std::nullopt, false, kNone},
      {"159 characters fit", 8, fits + "\r\n", false, host::TextFromUtf8(fits + "\r\n")},
      {"160 characters do not", 8, tooLong + "\r\n", false, kNone},
      {"lookup raises", 2, "The system cannot find the file specified.\r\n", true, kNone},
      {"negative number looked up", -2147024894, "Negative.\r\n", false, u"Negative.\r\n"},
      {"minus one without text", -1, std::nullopt, false, kNone},
  };
  for (const Case& c : cases) {
    SCOPED_TRACE(c.name);
    FakeHost fake;
    // Messages are keyed by the unsigned number: -2147024894 is stored under 0x80070002, the same
    // 32 bits.
    if (c.systemText) fake.SetSystemMessage(static_cast<std::uint32_t>(c.number), *c.systemText);
    if (c.raises) {
      fake.RaiseFromNowOn(host::fake::Call::kFormatMessage,
                          host::RuntimeError(453, u"Can't find DLL entry point"));
    }
    EXPECT_EQ(host::SystemErrorText(fake, c.number), c.expected);
    // The count is 1 even where the lookup raises or finds nothing, so a failure is not retried.
    EXPECT_EQ(fake.FormatMessageCount(), 1);
  }
}

// Records what the lookup hands to the system.
class RecordingFormatMessageHost : public FakeHost {
 public:
  std::uint32_t FormatMessageA(std::uint32_t flags, const void* source, std::uint32_t messageId,
                               std::uint32_t languageId, std::string& buffer, std::uint32_t size,
                               const void* arguments) override {
    flags_ = flags;
    messageId_ = messageId;
    languageId_ = languageId;
    // The buffer is copied before the call is passed on, because the base class may write the
    // message into it.
    bufferBefore_ = buffer;
    size_ = size;
    // The pointers are followed during the call, as what they point to need not outlive it; a null
    // one leaves the flag false.
    sourceIsZero_ = source != nullptr && *static_cast<const std::uint32_t*>(source) == 0;
    argumentsAreZero_ = arguments != nullptr && *static_cast<const std::uint32_t*>(arguments) == 0;
    return FakeHost::FormatMessageA(flags, source, messageId, languageId, buffer, size, arguments);
  }

  // The language starts at 99 so that the 0 expected later must come from the call.
  std::uint32_t flags_ = 0, messageId_ = 0, languageId_ = 99, size_ = 0;
  std::string bufferBefore_;
  bool sourceIsZero_ = false, argumentsAreZero_ = false;
};

TEST(SystemErrorTextTest, AsksTheSystemWithA160CharacterBufferOfSpaces) {
  RecordingFormatMessageHost fake;
  fake.SetSystemMessage(0xFFFFFFFE, "Two.\r\n");
  EXPECT_EQ(host::SystemErrorText(fake, -2), u"Two.\r\n");
  EXPECT_EQ(fake.flags_, 0x1200u);
  EXPECT_EQ(fake.messageId_, 0xFFFFFFFEu);
  EXPECT_EQ(fake.languageId_, 0u);
  EXPECT_EQ(fake.size_, 160u);
  EXPECT_EQ(fake.bufferBefore_, std::string(160, ' '));
  EXPECT_TRUE(fake.sourceIsZero_);
  EXPECT_TRUE(fake.argumentsAreZero_);
}

}  // namespace
