/*
 * Runs a table of PC attribute bytes through StyleForAttr at three colour depths and compares the
 * five style fields one by one. The low four bits of an attribute are the foreground and the high
 * four the background.
 */
#include <gtest/gtest.h>

#include "setup/terminal/cell_style.h"

namespace {

// curses colours
constexpr int kBlack = 0, kRed = 1, kYellow = 3, kBlue = 4, kCyan = 6, kWhite = 7;

// PC and curses numbers swap red and blue: 0x1F has background 1, PC blue, which is expected as
// curses 4, and foreground 15, expected as 7 + 8.
TEST(CellStyle, AttributesBecomeTerminalColours) {
  const struct {
    uint8_t attr;
    ColourDepth depth;
    CellStyle style;
  } cases[] = {
      // 16 colours: the PC colours as they are, bright background included.
      {0x1F, ColourDepth::Sixteen, {kWhite + 8, kBlue, false, false, false}},
      {0x3E, ColourDepth::Sixteen, {kYellow + 8, kCyan, false, false, false}},
      {0x70, ColourDepth::Sixteen, {kBlack, kWhite, false, false, false}},
      {0x07, ColourDepth::Sixteen, {kWhite, kBlack, false, false, false}},
      {0xC1, ColourDepth::Sixteen, {kBlue, kRed + 8, false, false, false}},
      // 8 colours: bright foreground as bold, bright background dim, no blink.
      {0x4F, ColourDepth::Eight, {kWhite, kRed, true, false, false}},
      {0x3E, ColourDepth::Eight, {kYellow, kCyan, true, false, false}},
      {0xC1, ColourDepth::Eight, {kBlue, kRed, false, false, false}},
      // No colours: the light grey background in reverse video, the rest plain.
      {0x70, ColourDepth::None, {-1, -1, false, true, false}},
      {0xF0, ColourDepth::None, {-1, -1, false, true, false}},
      {0x3F, ColourDepth::None, {-1, -1, true, false, false}},
      {0x4F, ColourDepth::None, {-1, -1, true, false, false}},
      {0x1E, ColourDepth::None, {-1, -1, true, false, false}},
      {0x07, ColourDepth::None, {-1, -1, false, false, false}},
      {0x00, ColourDepth::None, {-1, -1, false, false, true}},  // a shadow
      {0x33, ColourDepth::None, {-1, -1, false, false, true}},
  };
  // Without colours, 0x33 has equal halves, so its text is expected hidden, not merely plain.
  for (const auto& c : cases) {
    const CellStyle s = StyleForAttr(c.attr, c.depth);
    // The cast makes the attribute print as a number, since a uint8_t would stream as a character.
    const auto where = ::testing::Message()
                       << std::hex << int(c.attr) << " depth " << static_cast<int>(c.depth);
    EXPECT_EQ(s.fg, c.style.fg) << where;
    EXPECT_EQ(s.bg, c.style.bg) << where;
    EXPECT_EQ(s.bold, c.style.bold) << where;
    EXPECT_EQ(s.reverse, c.style.reverse) << where;
    EXPECT_EQ(s.hidden, c.style.hidden) << where;
  }
}

}  // namespace
