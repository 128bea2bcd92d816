#include "host/CommandLine.h"

#include <cstddef>

#include "host/Host.h"
#include "host/RuntimeError.h"

namespace host {
namespace {

// The ASCII characters that a command line's readers treat as more than text.
constexpr char16_t kNeedsQuotes[] = u" \t\n\v\"";

bool IsSurrogatePair(const Text& text, std::size_t at) {
  return at + 1 < text.size() && text[at] >= 0xD800 && text[at] <= 0xDBFF &&
         text[at + 1] >= 0xDC00 && text[at + 1] <= 0xDFFF;
}

// What a reader of the ANSI command line sees where `text` has characters outside ASCII:
// whether one of them becomes a space or the like (the argument then needs quotes), and
// the first that becomes a quote or a backslash (none: 0).
struct AnsiStandIns {
  bool separator = false;
  char32_t escape = 0;
  char escapeAs = 0;
};

AnsiStandIns StandInsOf(const Text& text, const AnsiConversion& toAnsi) {
  AnsiStandIns found;
  for (std::size_t at = 0; at < text.size(); ++at) {
    if (text[at] < 0x80) continue;
    const bool pair = IsSurrogatePair(text, at);
    const char32_t character =
        pair ? 0x10000 + ((char32_t{text[at]} - 0xD800) << 10) + (text[at + 1] - 0xDC00) : text[at];
    // A character that becomes two bytes (a double-byte code page's) is read whole.
    const std::string ansi = toAnsi(text.substr(at, pair ? 2 : 1));
    if (pair) ++at;
    if (ansi.size() != 1) continue;
    const char standIn = ansi[0];
    if (standIn == '"' || standIn == '\\') {
      if (found.escape == 0) {
        found.escape = character;
        found.escapeAs = standIn;
      }
    } else if (standIn == ' ' || standIn == '\t' || standIn == '\n' || standIn == '\v') {
      found.separator = true;
    }
  }
  return found;
}

Text Hex(char32_t c) {
  constexpr char16_t kDigits[] = u"0123456789ABCDEF";
  Text hex = u"U+";
  for (int shift = c > 0xFFFF ? 16 : 12; shift >= 0; shift -= 4) hex += kDigits[(c >> shift) & 0xF];
  return hex;
}

[[noreturn]] void RefuseStandIn(const Text& what, const AnsiStandIns& found) {
  throw RuntimeError(run_error::kInvalidProcedureCall,
                     u"Invalid procedure call or argument: " + what + u" holds " +
                         Hex(found.escape) + u", which the ANSI code page turns into " +
                         (found.escapeAs == '"' ? u"a quote" : u"a backslash") +
                         u": a program reading its command line through the ANSI entry "
                         u"points would split it otherwise");
}

bool NeedsQuotes(const Text& argument) {
  return argument.empty() || argument.find_first_of(kNeedsQuotes) != Text::npos;
}

// Inside quotes, backslashes are literal unless a quote follows them: then each pair
// gives one backslash, and an odd one makes the quote a literal. So a run of them is
// doubled before a quote of the argument (which then gets one more) and before the
// closing quote.
void AppendQuoted(const Text& argument, Text& line) {
  line += u'"';
  std::size_t backslashes = 0;
  for (const char16_t c : argument) {
    if (c == u'\\') {
      ++backslashes;
      continue;
    }
    if (c == u'"') {
      line.append(backslashes * 2 + 1, u'\\');
    } else {
      line.append(backslashes, u'\\');
    }
    backslashes = 0;
    line += c;
  }
  line.append(backslashes * 2, u'\\');
  line += u'"';
}

Text Decimal(std::size_t number) {
  const std::string digits = std::to_string(number);
  return Text(digits.begin(), digits.end());
}

}  // namespace

Text CommandLineFromArguments(const Text& program, const std::vector<Text>& arguments) {
  return CommandLineFromArguments(program, arguments,
                                  [](const Text& text) { return Current().ToAnsi(text); });
}

Text CommandLineFromArguments(const Text& program, const std::vector<Text>& arguments,
                              const AnsiConversion& toAnsi) {
  // The program's name ends at the next quote, with no escapes: it cannot hold one.
  if (program.empty() || program.find_first_of(Text(u"\"\0", 2)) != Text::npos) {
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  const AnsiStandIns inPath = StandInsOf(program, toAnsi);
  if (inPath.escapeAs == '"') RefuseStandIn(u"the program's path", inPath);
  Text line = u"\"" + program + u"\"";
  for (std::size_t i = 0; i < arguments.size(); ++i) {
    const Text& argument = arguments[i];
    if (argument.find(u'\0') != Text::npos) {
      throw StandardRuntimeError(run_error::kInvalidProcedureCall);
    }
    const AnsiStandIns standIns = StandInsOf(argument, toAnsi);
    if (standIns.escape != 0) RefuseStandIn(u"argument " + Decimal(i + 1), standIns);
    line += u' ';
    if (standIns.separator || NeedsQuotes(argument)) {
      AppendQuoted(argument, line);
    } else {
      line += argument;
    }
  }
  return line;
}

}  // namespace host
