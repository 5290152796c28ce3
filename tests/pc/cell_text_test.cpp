/*
 * Checks how the PC text screen turns into host text, as a transcript of the whole screen and as
 * single cells with an ASCII fallback. The transcript tests reset the screen, write cells directly
 * and then place the cursor, whose row bounds what is transcribed.
 */
#include <gtest/gtest.h>

#include <cstring>
#include <string>

#include "setup/pc/cell_text.h"
#include "setup/pc/video.h"

namespace {

void Put(int row, int column, const char* text, uint8_t attr = 0x07) {
  for (int i = 0; text[i]; ++i) VideoCells[row][column + i] = {static_cast<uint8_t>(text[i]), attr};
}

TEST(ScreenTranscript, ExitMessageWithTheRowsAboveTheCursor) {
  VideoReset();
  Put(1, 0, "ERROR:  Couldn't find SETUP.CFG.");
  Put(5, 0, "below the cursor: not shown");
  // Rows 0 to 2 lie above the cursor: blank rows 0 and 2 each give a bare newline around row 1,
  // and row 5 is left out.
  VideoSetCursor(0, 3, 0);
  EXPECT_EQ(ScreenTranscript(true), "\nERROR:  Couldn't find SETUP.CFG.\n\n");
}

TEST(ScreenTranscript, CursorParkedBelowShowsTheScreenLessTrailingBlankRows) {
  VideoReset();
  Put(0, 2, "\xC9\xCD\xBB ");  // a frame corner in CP437, a trailing blank
  Put(2, 0, "Caf\x82");
  VideoSetCursor(0, 26, 0);
  EXPECT_EQ(ScreenTranscript(true), "  \u2554\u2550\u2557\n\nCaf\u00e9\n");
}

TEST(ScreenTranscript, NothingAboveTheHomeCursor) {
  VideoReset();
  Put(0, 0, "x");
  VideoSetCursor(0, 0, 0);
  EXPECT_EQ(ScreenTranscript(true), "");
}

TEST(CellText, EightBitFallbackIsAscii) {
  // The test runs in the C locale: nothing beyond ASCII can be written.
  EXPECT_EQ(Cp437ToLocaleText(0xC9, false), "+");
  EXPECT_EQ(Cp437ToLocaleText(0xCD, false), "=");
  EXPECT_EQ(Cp437ToLocaleText(0x82, false), "e");
  EXPECT_EQ(Cp437ToLocaleText('A', false), "A");
  EXPECT_EQ(Cp437ToLocaleText(0xB3, true), "\u2502");
}

}  // namespace
