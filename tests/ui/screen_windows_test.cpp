/*
 * Checks the drawing, keyboard and window routines by what they leave in the cell grid, the cursor
 * and the current colour. Tests start on a blank screen in 0x07 with 0x3F as the drawing colour,
 * so written cells stand out even when they hold spaces. Colour and cursor are shared globals, and
 * many checks are about whether a call moves them or leaves them alone.
 */
#include <deque>
#include <string>
#include <vector>

#include "setup/pc/ports.h"
#include "setup/ui/windows.h"
#include "tests/ui/ui_fixture.h"

namespace {

using uitest::Attrs;
using uitest::Picture;
using uitest::Snapshot;

class ScreenTest : public uitest::UiTest {};

// The columns follow 40 - (length + 1) / 2 in whole numbers, with 0 as the floor: length 11 gives
// 40 - 6 = 34, and length 28 gives 40 - 14 = 26.
TEST_F(ScreenTest, CenterColumnCountsTheNulAndStopsAtEighty) {
  const struct {
    std::string text;
    int column;
  } cases[] = {
      {"", 40},
      {std::string(10, 'x'), 35},
      {std::string(11, 'x'), 34},
      {std::string(28, 'x'), 26},
      {std::string(79, 'x'), 0},
      {std::string(80, 'x'), 0},
      {std::string(300, 'x'), 0},
  };
  for (const auto& c : cases)
    EXPECT_EQ(CenterColumn(c.text.c_str()), c.column) << "length " << c.text.size();
}

// Positions are cut to a signed byte, not limited to the screen: 0x105 becomes 5, 0xFF becomes -1,
// and row 26 stays as it is.
TEST_F(ScreenTest, CursorKeepsTheSignExtendedLowBytes) {
  SetCursor(0x105, 26);
  EXPECT_EQ(CursorColumn, 5);
  EXPECT_EQ(CursorRow, 26);
  SetCursor(0xFF, 0x80);
  EXPECT_EQ(CursorColumn, -1);
  EXPECT_EQ(CursorRow, -128);
}

TEST_F(ScreenTest, PutStringWritesInTextAttrAndAdvancesTheColumn) {
  SetCursor(3, 2);
  PutString("abc");
  PutString("");
  EXPECT_EQ(uitest::Row(2, 0, 7), "   abc  ");
  EXPECT_EQ(Attrs(Snapshot(), 2, 2, 6), ".WWW.");
  EXPECT_EQ(CursorColumn, 6);
  EXPECT_EQ(CursorRow, 2);
  SetCursor(3, 2);
  // Erasing two characters writes two spaces in the new colour; the c after them keeps its letter
  // and its 0x3F.
  TextAttr = 0x1F;
  EraseString("ab");
  EXPECT_EQ(uitest::Row(2, 3, 5), "  c");
  EXPECT_EQ(Attrs(Snapshot(), 2, 3, 5), "BBW");
}

// Both routines take first, last, then the fixed coordinate: a row for DrawHLine, a column for
// DrawVLine.
TEST_F(ScreenTest, LinesWriteInclusiveRangesAndSkipReversedOnes) {
  SetCursor(9, 9);
  DrawHLine(5, 4, 1, '-');  // last one before first: nothing, cursor stays
  EXPECT_EQ(uitest::Row(1), std::string(80, ' '));
  EXPECT_EQ(CursorColumn, 9);
  EXPECT_EQ(CursorRow, 9);

  // Equal ends still draw one cell.
  DrawHLine(5, 5, 1, '-');
  DrawHLine(7, 9, 2, '=');
  EXPECT_EQ(uitest::Row(1, 4, 6), " - ");
  EXPECT_EQ(uitest::Row(2, 6, 10), " === ");
  EXPECT_EQ(CursorColumn, 7);  // left at the first column
  EXPECT_EQ(CursorRow, 2);

  DrawVLine(4, 3, 0, '|');
  EXPECT_EQ(CursorRow, 2);
  DrawVLine(4, 6, 0, '|');
  std::string column;
  // Reads one row beyond each end, so a line drawn too long would show.
  for (int r = 3; r <= 7; ++r) column += static_cast<char>(VideoCells[r][0].ch);
  EXPECT_EQ(column, " ||| ");
  EXPECT_EQ(CursorRow, 7);  // one below the bottom row
  EXPECT_EQ(CursorColumn, 0);
}

TEST_F(ScreenTest, ClearScreenFillsEveryCellInTextAttr) {
  SetCursor(4, 4);
  PutString("x");
  TextAttr = 0x1F;
  ClearScreen();
  EXPECT_TRUE(uitest::BlankIn(Snapshot(), 0, 0, 24, 79, 0x1F));
  // Clearing does not home the cursor; it stays where the x at column 4 left it.
  EXPECT_EQ(CursorColumn, 5);
}

// Keys that may run out: a poll then finds nothing waiting.
class QueueKeys : public KeySource {
 public:
  std::deque<uint16_t> keys;
  // An empty script throws, since a wait for a key that never comes would hang the test.
  KeyPress WaitKey(bool /*mouse*/) override {
    if (keys.empty()) throw KeyScriptExhausted{};
    const uint16_t k = keys.front();
    keys.pop_front();
    return {k};
  }
  KeyPress PollKey(bool mouse) override { return keys.empty() ? KeyPress{} : WaitKey(mouse); }
};

// Keys without a character carry their scan code in the high byte: Up is 0x48 * 256 = 0x4800,
// while Enter is plain 13.
TEST_F(ScreenTest, KeysComeAsCharacterOrScanCodeTimes256) {
  QueueKeys queue;
  KeyboardSetSource(&queue);
  queue.keys = {Key::Up, 'a', Key::Enter, Key::AltV};
  EXPECT_EQ(GetKey(), 0x4800);
  EXPECT_EQ(GetKey(), 'a');
  EXPECT_EQ(GetKey(), 13);
  EXPECT_EQ(GetKey(), 0x2F00);

  EXPECT_EQ(PollKey(), 0);  // nothing waiting
  queue.keys = {Key::PgDn};
  EXPECT_EQ(PollKey(), 0x5100);
  // A successful poll takes the key out of the queue; it does not just peek.
  EXPECT_TRUE(queue.keys.empty());
  EXPECT_EQ(PollKey(), 0);
  // The queue is local to this test, so the fixture's keys must be the source again before it is
  // destroyed.
  KeyboardSetSource(&keys);
}

TEST_F(ScreenTest, MonoProbeAnswersOnlyOnAMonochromeControllerAndRestoresIt) {
  for (const bool mono : {false, true}) {
    SetMonochromeDisplay(mono);
    // Selects controller register 0x0F through the index port, then stores a known value through
    // the data port for the probe to disturb.
    PortWrite(0x3B4, 0x0F);
    PortWrite(0x3B5, 0x12);
    EXPECT_EQ(MonoAdapterPresent(), mono ? 1 : 0);
    if (mono) {
      // The register is selected again because the index port may no longer point at it after the
      // probe.
      PortWrite(0x3B4, 0x0F);
      EXPECT_EQ(PortRead(0x3B5), 0x12);
    }
  }
  SetMonochromeDisplay(false);
}

class WindowsTest : public uitest::UiTest {};

// Rects are top, left, bottom, right; dx moves the columns and dy the rows. Negative values grow
// the rect: -2, -1 turns 5, 10, 15, 50 into 4, 8, 16, 52.
TEST_F(WindowsTest, InsetRectMovesBothSides) {
  const struct {
    TextRect src;
    int dx, dy;
    TextRect want;
  } cases[] = {
      {{5, 10, 15, 50}, 1, 1, {6, 11, 14, 49}},
      {{5, 10, 15, 50}, -2, -1, {4, 8, 16, 52}},
      {{5, 10, 15, 50}, 0, 3, {8, 10, 12, 50}},
  };
  for (const auto& c : cases) {
    TextRect dst{};
    EXPECT_EQ(InsetRect(&dst, &c.src, c.dx, c.dy), &dst);
    EXPECT_EQ(dst.top, c.want.top);
    EXPECT_EQ(dst.left, c.want.left);
    EXPECT_EQ(dst.bottom, c.want.bottom);
    EXPECT_EQ(dst.right, c.want.right);
  }
}

// The window covers rows 2 to 5 and columns 3 to 10. Its shadow lies one row down and two columns
// right, and blanks the letters beneath: l and m vanish from row 3, while n at column 13 survives.
TEST_F(WindowsTest, OpenWindowPaintsShadowBodyAndFrame) {
  TextRect rect = {2, 3, 5, 10};
  TextAttr = 0x07;
  SetCursor(0, 3);
  PutString("abcdefghijklmnop");  // covered where the window falls
  TextAttr = 0x3F;
  EXPECT_EQ(OpenWindow(&rect), &rect);
  const auto s = Snapshot();
  const std::vector<std::string> pictures = {
      "   r======7  ", "abc|      |  ", "   |      |  ", "   L======J  ", "             ",
  };
  const std::vector<std::string> attrs = {
      "...WWWWWWWW..", "...WWWWWWWWss", "...WWWWWWWWss", "...WWWWWWWWss", ".....ssssssss",
  };
  for (int r = 0; r < 5; ++r) {
    EXPECT_EQ(Picture(s, 2 + r, 0, 12), pictures[r]) << "row " << 2 + r;
    EXPECT_EQ(Attrs(s, 2 + r, 0, 12), attrs[r]) << "row " << 2 + r;
  }
  EXPECT_EQ(TextAttr, 0x3F);
  EXPECT_EQ(uitest::Row(3, 13, 15), "nop");
}

TEST_F(WindowsTest, CloseWindowBlanksWindowAndShadowOnly) {
  for (int r = 0; r < kScreenRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c) VideoCells[r][c] = {'#', 0x07};
  TextRect rect = {4, 10, 8, 30};
  OpenWindow(&rect);
  SetCursor(12, 6);
  PutString("text");
  EXPECT_EQ(CloseWindow(&rect), &rect);
  const auto s = Snapshot();
  // The rect grown by its shadow: one row below 8 and two columns beyond 30.
  EXPECT_TRUE(uitest::BlankIn(s, 4, 10, 9, 32, 0x1F));
  // The ring around the widened rect is untouched.
  for (int c = 9; c <= 33; ++c) {
    EXPECT_EQ(s[3][c].ch, '#');
    EXPECT_EQ(s[10][c].ch, '#');
  }
  for (int r = 3; r <= 10; ++r) {
    EXPECT_EQ(s[r][9].ch, '#');
    EXPECT_EQ(s[r][33].ch, '#');
  }
  // The widening must not leak into the caller's rect.
  EXPECT_EQ(rect.bottom, 8);
  EXPECT_EQ(rect.right, 30);
  EXPECT_EQ(TextAttr, 0x3F);
}

TEST_F(WindowsTest, FillAndScrollKeepTextAttr) {
  TextRect rect = {1, 1, 3, 4};
  FillRect(&rect, 0x70);
  EXPECT_EQ(TextAttr, 0x3F);
  EXPECT_TRUE(uitest::BlankIn(Snapshot(), 1, 1, 3, 4, 0x70));
  SetCursor(1, 1);
  PutString("top");
  // The incoming row is 0x3F although the rect was filled with 0x70, which shows that the colour
  // comes from TextAttr and not from the old cells.
  ScrollRect(&rect, 1, 0);  // down: the row coming in is blank in TextAttr
  const auto s = Snapshot();
  EXPECT_EQ(uitest::RowText(s, 2, 1, 4), "top ");
  EXPECT_EQ(Attrs(s, 1, 0, 5), ".WWWW.");
  EXPECT_EQ(uitest::RowText(s, 1, 1, 4), "    ");
}

// Width is right minus left, one less than the columns available; the spare column can take a
// closing space. Text is written whole only when shorter than the width. From "one two three four"
// the first break leaves "three four", exactly 10 long, so it is split again.
TEST_F(WindowsTest, WrapTextBreaksAfterTheLastSpaceWithinTheWidth) {
  // The rect is columns 5..15: width 10.
  const struct {
    const char* text;
    std::vector<std::string> lines;
  } cases[] = {
      {"short", {"short"}},
      {"abcd efghi", {"abcd ", "efghi"}},  // exactly width left: not written whole
      {"one two three four", {"one two ", "three ", "four"}},
      {"abcdefghijklmnopqrstuvwxyz", {"abcdefghij", "klmnopqrst", "uvwxyz"}},
      {"ab cdefghijklmnop", {"ab ", "cdefghijkl", "mnop"}},
      {"abcdefghij k", {"abcdefghij ", "k"}},  // a space at the width closes the line
      {"", {}},
  };
  for (const auto& c : cases) {
    // Lines are found by colour below, so cells of the previous case must be gone.
    VideoReset();
    TextRect rect = {2, 5, 20, 15};
    WrapText(&rect, c.text);
    const auto s = Snapshot();
    std::vector<std::string> got;
    for (int r = 0; r < kScreenRows; ++r) {
      // Collecting by colour keeps the trailing spaces that were written and ignores the blank
      // background.
      std::string line;
      for (int col = 0; col < kScreenColumns; ++col)
        if (s[r][col].attr == 0x3F) {
          EXPECT_GE(col, 5) << c.text;
          line += static_cast<char>(s[r][col].ch);
        }
      if (!line.empty()) {
        // Lines must fill consecutive rows from the rect's top, with no gap.
        EXPECT_EQ(r, 2 + static_cast<int>(got.size())) << c.text;
        EXPECT_EQ(s[r][5].attr, 0x3F) << "every line starts at the left column: " << c.text;
        got.push_back(line);
      }
    }
    EXPECT_EQ(got, c.lines) << c.text;
  }
}

}  // namespace
