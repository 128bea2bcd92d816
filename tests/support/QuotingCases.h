// The arguments that a command line must carry through exactly, with the line that
// host::CommandLineFromArguments makes of them after the program's quoted path. The
// native tests hold the helper to the lines; the Wine tests start the child with each
// and compare what CommandLineToArgvW and the C run time give it.
#pragma once

#include <vector>

#include "host/Text.h"

namespace test_support {

struct QuotingCase {
  const char* what;
  std::vector<host::Text> arguments;
  host::Text tail;  // what follows the program's quoted path
};

inline const std::vector<QuotingCase>& QuotingCases() {
  static const std::vector<QuotingCase> cases = {
      {"plain words", {u"a", u"b"}, u" a b"},
      {"none", {}, u""},
      {"a space", {u"a b"}, u" \"a b\""},
      {"only spaces", {u"  "}, u" \"  \""},
      {"a tab", {u"a\tb"}, u" \"a\tb\""},
      {"line feed and vertical tab", {u"a\nb", u"a\vb"}, u" \"a\nb\" \"a\vb\""},
      {"empty ones", {u"", u"x", u""}, u" \"\" x \"\""},
      {"a quote", {u"a\"b"}, u" \"a\\\"b\""},
      {"only a quote", {u"\""}, u" \"\\\"\""},
      {"backslashes inside", {u"C:\\dir\\file.txt"}, u" C:\\dir\\file.txt"},
      {"a backslash at the end", {u"C:\\dir\\"}, u" C:\\dir\\"},
      {"a backslash at the end in quotes", {u"C:\\My dir\\"}, u" \"C:\\My dir\\\\\""},
      {"two backslashes at the end in quotes", {u"x \\\\"}, u" \"x \\\\\\\\\""},
      {"a backslash before a quote", {u"a\\\"b"}, u" \"a\\\\\\\"b\""},
      {"two backslashes before a quote", {u"\\\\\""}, u" \"\\\\\\\\\\\"\""},
      {"backslashes not before a quote", {u"a\\\\b c"}, u" \"a\\\\b c\""},
      {"a new user's line: \"a b\" c\\\"d \"\"",
       {u"a b", u"c\"d", u""},
       u" \"a b\" \"c\\\"d\" \"\""},
      {"outside ASCII",
       {u"Gr\u00FC\u00DFe", u"\u65E5\u672C\u8A9E", u"\U0001F600 x"},
       u" Gr\u00FC\u00DFe \u65E5\u672C\u8A9E \"\U0001F600 x\""},
  };
  return cases;
}

}  // namespace test_support
