/*
 * Checks the CP437 tables in three directions: byte to Unicode and back, byte to a terminal
 * line-drawing letter, and byte to an ASCII substitute. Sampled rows pin exact values, while loops
 * over the byte range check properties that sampling could miss.
 */
#include <gtest/gtest.h>

#include <cstdint>

#include "setup/pc/cp437.h"

namespace {

TEST(Cp437, BytesBecomeTheirUnicodeCharacters) {
  const struct {
    uint8_t byte;
    char32_t unicode;
  } cases[] = {
      {0x00, U' '},      {0x01, U'\u263A'}, {0x10, U'\u25BA'}, {0x1F, U'\u25BC'}, {'A', U'A'},
      {0x7F, U'\u2302'}, {0x80, U'\u00C7'}, {0x81, U'\u00FC'}, {0x9B, U'\u00A2'}, {0xA8, U'\u00BF'},
      {0xB0, U'\u2591'}, {0xB3, U'\u2502'}, {0xBA, U'\u2551'}, {0xBB, U'\u2557'}, {0xC4, U'\u2500'},
      {0xC9, U'\u2554'}, {0xCD, U'\u2550'}, {0xDA, U'\u250C'}, {0xDB, U'\u2588'}, {0xDF, U'\u2580'},
      {0xE1, U'\u00DF'}, {0xE6, U'\u00B5'}, {0xF8, U'\u00B0'}, {0xFE, U'\u25A0'}, {0xFF, U'\u00A0'},
  };
  for (const auto& c : cases)
    EXPECT_EQ(Cp437ToUnicode(c.byte), c.unicode) << std::hex << int(c.byte);
}

TEST(Cp437, EveryByteComesBackFromItsCharacter) {
  // Starts at 1 because byte 0 becomes a space, and a space comes back as 0x20.
  for (int b = 1; b < 256; ++b)
    EXPECT_EQ(UnicodeToCp437(Cp437ToUnicode(static_cast<uint8_t>(b))), b) << std::hex << b;
  EXPECT_EQ(UnicodeToCp437(U'\u20AC'), -1);  // the euro sign is not in the set
}

TEST(Cp437, BoxCharactersFallBackToLineDrawingAndAscii) {
  const struct {
    uint8_t byte;
    // Single and double lines share a letter, so 0xC4 and 0xCD are both 'q' and differ only in
    // ASCII; 0 means the byte has no line-drawing letter.
    char acs;
    char ascii;
  } cases[] = {
      {0xC4, 'q', '-'}, {0xCD, 'q', '='}, {0xB3, 'x', '|'}, {0xBA, 'x', '|'}, {0xDA, 'l', '+'},
      {0xC9, 'l', '+'}, {0xBF, 'k', '+'}, {0xBB, 'k', '+'}, {0xC0, 'm', '+'}, {0xC8, 'm', '+'},
      {0xD9, 'j', '+'}, {0xBC, 'j', '+'}, {0xC3, 't', '+'}, {0xB4, 'u', '+'}, {0xC2, 'w', '+'},
      {0xC1, 'v', '+'}, {0xC5, 'n', '+'}, {0xCE, 'n', '+'}, {0xDB, '0', '#'}, {0xB1, 'a', '#'},
      {0x82, 0, 'e'},   {0x9A, 0, 'U'},   {0xA4, 0, 'n'},   {'x', 0, 'x'},
  };
  for (const auto& c : cases) {
    EXPECT_EQ(Cp437LineDrawing(c.byte), c.acs) << std::hex << int(c.byte);
    EXPECT_EQ(Cp437Ascii(c.byte), c.ascii) << std::hex << int(c.byte);
  }
}

TEST(Cp437, AsciiFallbackIsAlwaysPrintable) {
  for (int b = 0; b < 256; ++b) {
    const char a = Cp437Ascii(static_cast<uint8_t>(b));
    // Bytes below 0x20 and 0x7F are control codes in ASCII, so they need a substitute too.
    EXPECT_TRUE(a >= 0x20 && a < 0x7F) << std::hex << b;
  }
}

}  // namespace
