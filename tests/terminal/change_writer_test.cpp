// The exact bytes written for a change, on the real descriptions of
// terminals that lack what an emulator test cannot tell apart: bce (screen,
// tmux), xenl (ansi, mach-color) and msgr (mach-color).
#include "setup/terminal/change_writer.h"

#include <gtest/gtest.h>

#include <cstdio>
#include <ostream>
#include <string>
#include <vector>

#include "tests/terminal/terminal_type_caps.h"
#include "tests/terminal/text_picture.h"

namespace {

// Bytes as terminfo writes them: \E for escape, ^X for the other control
// characters, \ooo above ASCII.
std::string Spelled(const std::string& bytes) {
  std::string out;
  for (const char ch : bytes) {
    const auto byte = static_cast<unsigned char>(ch);
    char octal[8];
    if (byte == 0x1b) {
      out += "\\E";
    } else if (byte < 0x20) {
      out += '^';
      out += static_cast<char>(byte + 0x40);
    } else if (byte == 0x7f) {
      out += "^?";
    } else if (byte == '\\') {
      out += "\\\\";
    } else if (byte >= 0x80) {
      std::snprintf(octal, sizeof octal, "\\%03o", byte);
      out += octal;
    } else {
      out += ch;
    }
  }
  return out;
}

ShownTerminal ShowingPicture(const std::vector<ShownCell>& cells, int rows, int columns,
                             int pictureColumns) {
  ShownTerminal terminal;
  terminal.rows = rows;
  terminal.columns = columns;
  terminal.pictureColumns = pictureColumns;
  terminal.pictureRows = static_cast<int>(cells.size()) / pictureColumns;
  terminal.cells = cells;
  // As a frame leaves it that ended with the cursor shown at the top left.
  terminal.pen = Pen{};
  terminal.penKnown = true;
  terminal.cursorRow = terminal.cursorColumn = 0;
  return terminal;
}

struct BytesCase {
  const char* name;
  const char* terminal;
  int columns;  // the terminal's; the picture's rows are its rows
  std::vector<std::string> before, beforePens;
  std::vector<std::string> after, afterPens;
  const char* bytes;  // spelled
};

// clang-format off
const BytesCase kBytesCases[] = {
  // screen: no bce, no ech.
  {"ScreenMovesOnceForOneCell", "screen", 8,
   {"        ", "        "}, {},
   {"        ", "     y  "}, {},
   R"(^J\E[5Cy)"},
  {"ScreenWritesColouredBlanksForWantOfBce", "screen", 8,
   {"abcdefgh"}, {"wwwwwwww"},
   {"        "}, {"wwwwwwww"},
   R"(\E[37;44m        )"},
  {"ScreenErasesDefaultBlanksAfterWritingTwoCellsAgain", "screen", 8,
   {"abcdefgh"}, {},
   {"ab      "}, {},
   R"(ab\E[K)"},
  {"ScreenTurnsTheLineDrawingSetOnAndOff", "screen", 8,
   {"        "}, {},
   {"qqqx    "}, {"aaa."},
   R"(^Nqqq^Ox)"},
  {"ScreenEndsBoldWithSgr0WithoutShiftInWhileTheSetIsOff", "screen", 8,
   {"        "}, {},
   {"ab      "}, {"b."},
   R"(\E[1ma\E[mb)"},
  {"ScreenTakesSgr0WhereItIsShorterThanOp", "screen", 8,
   {"        "}, {},
   {"xy      "}, {"w."},
   R"(\E[37;44mx\E[my)"},
  {"ScreenKnowsNoCursorPlaceAfterTheLastColumn", "screen", 8,
   {"        ", "        "}, {},
   {"       x", "y       "}, {},
   R"(\E[7Cx\E[2;1Hy)"},
  // tmux: no bce, no ech, 256 colours.
  {"TmuxWritesBrightBlanksForWantOfBce", "tmux-256color", 6,
   {"abcdef"}, {},
   {"      "}, {"WWWWWW"},
   R"(\E[1;97;44m      )"},
  {"TmuxErasesBlanksPastTheEndOfANarrowerPicture", "tmux-256color", 10,
   {"abcdefgh"}, {},
   {"abcd    "}, {},
   R"(\E[4C\E[K)"},
  {"TmuxWritesColouredBlanksAtTheEndOfANarrowerPicture", "tmux-256color", 10,
   {"abcdefgh"}, {},
   {"abcd    "}, {"....kkkk"},
   R"(\E[4C\E[30;47m    )"},
  // ansi: no xenl, no bce; ech; cud1 is not a line feed.
  {"AnsiKnowsNoCursorPlaceAfterTheLastColumn", "ansi", 4,
   {"    ", "    ", "    "}, {},
   {"   x", "y   ", "    "}, {},
   R"(   x\E[2;1Hy)"},
  {"AnsiLeavesTheBottomRightCell", "ansi", 4,
   {"    ", "    ", "    "}, {},
   {"    ", "    ", "abcd"}, {},
   R"(\E[3dabc)"},
  {"AnsiErasesBlanksInsideARow", "ansi", 20,
   {"abcdefghijklmnopqrst"}, {},
   {"a            nopqrst"}, {},
   R"(a\E[12X)"},
  {"AnsiWritesAFewBlanksRatherThanEraseAndMoveOn", "ansi", 8,
   {"abcdefgh"}, {},
   {"a   efgh"}, {},
   R"(a   )"},
  {"AnsiWritesReverseBlanks", "ansi", 8,
   {"abcdefgh", "        "}, {},
   {"        ", "        "}, {"rrrrrrrr"},
   R"(\E[7m        )"},
  {"AnsiDrawsLinesWithItsOwnCharacters", "ansi", 8,
   {"        "}, {},
   {"\xc4\xc4x     "}, {"aa."},
   R"(\E[11m\304\304\E[10mx)"},
  // mach-color: no msgr, no xenl, no bce.
  {"MachTurnsBoldOffToMove", "mach-color", 8,
   {"        ", "        "}, {},
   {"a    b  ", "        "}, {"b    b"},
   R"(\E[1ma\E[0m\E[4C\E[1mb)"},
  {"MachTurnsReverseOffToGoToTheNextRow", "mach-color", 8,
   {"        ", "        "}, {},
   {"a       ", "b       "}, {"r", "r"},
   R"(\E[7ma\E[0m^M^J\E[7mb)"},
  {"MachLeavesTheBottomRightCell", "mach-color", 4,
   {"    ", "    "}, {},
   {"    ", "  yz"}, {},
   R"(^J  y)"},
  // vt100: no colours, so default blanks are all there is; padding left out.
  {"Vt100MovesAndSetsBoldWithoutPadding", "vt100", 8,
   {"        ", "        "}, {},
   {"        ", "  b     "}, {"", "  b"},
   R"(^J  \E[1mb)"},
  {"Vt100WritesTheBottomRightCell", "vt100", 8,
   {"        ", "        "}, {},
   {"        ", "       z"}, {},
   R"(^J\E[7Cz)"},
  {"Vt100KnowsNoCursorPlaceAfterTheLastColumn", "vt100", 8,
   {"        ", "        ", "        "}, {},
   {"       x", "y       ", "        "}, {},
   R"(\E[7Cx\E[2;1Hy)"},
  // linux: SGR capabilities joined; sgr0 holds the line-drawing set's end.
  {"LinuxJoinsColoursAndBoldAfterTheResetInOneSgr", "linux", 8,
   {"        "}, {},
   {"abc     "}, {"wb."},
   R"(\E[37;44ma\E[;1mb\E[mc)"},
  {"LinuxKeepsShiftInOnlyWhileTheLineDrawingSetIsOn", "linux", 8,
   {"        "}, {},
   {"qxy     "}, {"ab."},
   R"(^Nq\E[1m^Ox\E[my)"},
  // xterm: bce, so blanks in any background but reverse are erased.
  {"XtermErasesColouredBlanks", "xterm-256color", 8,
   {"abcdefgh"}, {"wwwwwwww"},
   {"        "}, {"wwwwwwww"},
   R"(\E[37;44m\E[K)"},
  {"XtermGoesDownAndBackOneByteEachForTheLastDigits", "xterm-256color", 4,
   {"ab1 ", "ab2 ", "ab3 "}, {},
   {"ab2 ", "ab3 ", "ab4 "}, {},
   R"(ab2^J^H3^J^H4)"},
  {"XtermGoesDownTwoRowsAndRightByTheCellsInBetween", "xterm-256color", 6,
   {"a     ", "      ", "  b   "}, {},
   {"x     ", "      ", "  y   "}, {},
   R"(x^J^J y)"},
  {"XtermGoesDownThreeRowsByLineFeeds", "xterm-256color", 4,
   {"    ", "    ", "    ", "   a"}, {},
   {"    ", "    ", "    ", "  ba"}, {},
   R"(^J^J^J  b)"},
  {"TmuxPlacesTheCursorAgainAfterTheLastColumn", "tmux-256color", 4,
   {"    ", "    "}, {},
   {"   x", "  y "}, {},
   R"(   x\E[2;3Hy)"},
  {"XtermWritesReverseBlanks", "xterm-256color", 8,
   {"abcdefgh"}, {},
   {"        "}, {"rrrrrrrr"},
   R"(\E[7m        )"},
};
// clang-format on

void PrintTo(const BytesCase& c, std::ostream* os) { *os << c.name; }

class BytesFor : public testing::TestWithParam<BytesCase> {};

// From a terminal showing before, the cursor at the top left and the
// default pen set, the change to after is written as these bytes exactly.
TEST_P(BytesFor, TheChangeOfAPicture) {
  const BytesCase& c = GetParam();
  TerminalCaps caps;
  ASSERT_TRUE(CapsOfTerminalType(c.terminal, &caps))
      << c.terminal << " is not described here (ncurses-base)";
  const std::vector<ShownCell> before = TextPicture(c.before, c.beforePens);
  const std::vector<ShownCell> after = TextPicture(c.after, c.afterPens);
  const int pictureColumns = static_cast<int>(c.after[0].size());
  ShownTerminal terminal =
      ShowingPicture(before, static_cast<int>(c.after.size()), c.columns, pictureColumns);
  std::string out;
  WriteChanges(caps, after, ChangedRuns(before, after, pictureColumns), terminal, out);
  EXPECT_EQ(Spelled(out), c.bytes);
}

INSTANTIATE_TEST_SUITE_P(Terminals, BytesFor, testing::ValuesIn(kBytesCases),
                         [](const testing::TestParamInfo<BytesCase>& param) {
                           return std::string(param.param.name);
                         });

// The writer takes the changes it is given, wherever they come from: cells
// outside them are neither written nor recorded, even where they differ.
TEST(WriteChanges, WritesOnlyTheRunsItIsGiven) {
  TerminalCaps caps;
  ASSERT_TRUE(CapsOfTerminalType("screen", &caps));
  const std::vector<ShownCell> before = TextPicture({"    ", "    "});
  const std::vector<ShownCell> after = TextPicture({"ab  ", "c   "});
  ShownTerminal terminal = ShowingPicture(before, 2, 4, 4);
  std::string out;
  WriteChanges(caps, after, {ChangedRun{0, 1, 1}}, terminal, out);
  EXPECT_EQ(Spelled(out), R"(\E[Cb)");
  EXPECT_EQ(terminal.cells[1], after[1]);
  EXPECT_EQ(terminal.cells[0], before[0]);
  EXPECT_EQ(terminal.cells[4], before[4]);
  EXPECT_EQ(terminal.cursorColumn, 2);
}

}  // namespace
