#include "host/CommandLine.h"

#include <cstddef>

#include "host/RuntimeError.h"

namespace host {
namespace {

bool NeedsQuotes(const Text& argument) {
  return argument.empty() || argument.find_first_of(u" \t\n\v\"") != Text::npos;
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

}  // namespace

Text CommandLineFromArguments(const Text& program, const std::vector<Text>& arguments) {
  // The program's name ends at the next quote, with no escapes: it cannot hold one.
  if (program.empty() || program.find_first_of(Text(u"\"\0", 2)) != Text::npos) {
    throw StandardRuntimeError(run_error::kInvalidProcedureCall);
  }
  Text line = u"\"" + program + u"\"";
  for (const Text& argument : arguments) {
    if (argument.find(u'\0') != Text::npos) {
      throw StandardRuntimeError(run_error::kInvalidProcedureCall);
    }
    line += u' ';
    if (NeedsQuotes(argument)) {
      AppendQuoted(argument, line);
    } else {
      line += argument;
    }
  }
  return line;
}

}  // namespace host
