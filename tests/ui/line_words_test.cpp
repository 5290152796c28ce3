// The line interface's lines broken between words to fit the terminal.
#include "setup/ui/line_words.h"

#include <gtest/gtest.h>

#include <sstream>
#include <string>

namespace {

// Every line of text at most width characters (UTF-8 counted by character).
void ExpectFits(const std::string& text, int width) {
  std::istringstream lines(text);
  for (std::string line; std::getline(lines, line);) {
    int n = 0;
    for (char c : line) n += (static_cast<unsigned char>(c) & 0xC0) != 0x80;
    EXPECT_LE(n, width) << "\"" << line << "\"";
  }
}

TEST(LineWords, LinesBreakBetweenWordsAndItemsGoOnUnderTheirText) {
  const struct {
    const char* text;
    int width;
    int indent;
    const char* lines;
  } cases[] = {
      {"short", 79, 0, "short\n"},
      {"", 79, 0, ""},
      {"one two three", 7, 0, "one two\nthree\n"},
      {"one two three", 8, 0, "one two\nthree\n"},
      {"Tidepool Explorer", 12, 0, "Tidepool\nExplorer\n"},
      {"  1. Sound Device: Stereo", 16, 5, "  1. Sound\n     Device:\n     Stereo\n"},
      // A word longer than the room is cut where the room ends.
      {"abcdefghij", 4, 0, "abcd\nefgh\nij\n"},
      {"a\nb c", 1, 0, "a\nb\nc\n"},
      // Blanks where a line breaks are dropped.
      {"one    two", 5, 0, "one\ntwo\n"},
      // Characters, not bytes.
      {"St\xC3\xA9r\xC3\xA9o card", 6, 0, "St\xC3\xA9r\xC3\xA9o\ncard\n"},
  };
  for (const auto& c : cases) {
    SCOPED_TRACE(c.text);
    const std::string out = WrappedLines(c.text, c.width, c.indent);
    EXPECT_EQ(out, c.lines);
    ExpectFits(out, c.width);
  }
}

TEST(LineWords, AStatusLineThatOnlyRepeatsItsTitleSaysNoMore) {
  EXPECT_TRUE(SaysNoMore("Select Sound (Digital) Device", "Select the sound (digital) device"));
  EXPECT_TRUE(
      SaysNoMore("Select the sound (digital) port", "Select the sound (digital) I/O port address"));
  EXPECT_FALSE(SaysNoMore("Specify Hardware Configuration",
                          "Choose video graphics card currently installed"));
  EXPECT_FALSE(SaysNoMore("Select Video Mode", "Choose video graphics card currently installed"));
  EXPECT_FALSE(
      SaysNoMore("Select Printer", "Select the printer currently installed on your computer"));
}

TEST(LineWords, FoldedTextsHoldTheirParts) {
  EXPECT_TRUE(HoldsFolded("..., DMA channel 7.", "DMA Channel 7"));
  EXPECT_FALSE(HoldsFolded("IRQ 5", "IRQ 10"));
  EXPECT_TRUE(HoldsFolded("anything", ""));
  EXPECT_EQ(JoinedWords({"a", "b", "c"}), "a, b and c");
  EXPECT_EQ(JoinedWords({"a"}, " or "), "a");
}

}  // namespace
