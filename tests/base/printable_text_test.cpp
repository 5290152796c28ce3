/*
 * Runs a table of byte strings through PrintableText and compares the results: well-formed UTF-8
 * text passes unchanged, while control bytes and malformed sequences come out as \xNN, one escape
 * per byte.
 */
#include "setup/base/printable_text.h"

#include <gtest/gtest.h>

#include <string>

namespace {

TEST(PrintableText, ControlBytesAreEscapedAndTextPasses) {
  const struct {
    const char* name;
    // A std::string rather than a char pointer, because one input holds a NUL: its explicit length
    // of 6 covers a, NUL, b, CR, LF and DEL.
    std::string in;
    std::string out;
  } cases[] = {
      {"plain text and a DOS path", "C:\\GAMES\\README.TXT", "C:\\GAMES\\README.TXT"},
      {"a window title and a clear", "A\x1b]0;owned\x07\x1b[2JB", "A\\x1B]0;owned\\x07\\x1B[2JB"},
      {"a NUL, a line end and DEL", std::string("a\0b\r\n\x7f", 6), "a\\x00b\\x0D\\x0A\\x7F"},
      {"UTF-8 letters", "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80",
       "caf\xc3\xa9 \xe2\x82\xac \xf0\x9f\x98\x80"},
      {"a C1 CSI in UTF-8",
       "x\xc2\x9b"
       "2Jy",
       "x\\xC2\\x9B2Jy"},
      {"a raw CSI byte, as in Latin-1",
       "x\x9b"
       "2J",
       "x\\x9B2J"},
      {"a code page 437 byte", "\x82t\x82", "\\x82t\\x82"},
      {"a cut UTF-8 character", "\xe2\x82", "\\xE2\\x82"},
      {"an overlong slash", "\xc0\xaf", "\\xC0\\xAF"},
      {"a surrogate", "\xed\xa0\x80", "\\xED\\xA0\\x80"},
  };
  for (const auto& c : cases) EXPECT_EQ(PrintableText(c.in), c.out) << c.name;
}

}  // namespace
