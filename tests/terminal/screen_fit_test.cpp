/*
 * Fills the top row of the PC screen and checks which row FirstShownRow starts from at a given
 * terminal height and colour depth. On 24 rows the answer is 1 if leaving out row 0 loses nothing
 * visible, otherwise 0; with 25 or more rows it is 0 whatever the row holds.
 */
#include "setup/terminal/screen_fit.h"

#include <gtest/gtest.h>

#include <string>

#include "setup/pc/video.h"

namespace {

// Row 0 as text in one attribute, with one cell changed where asked.
void SetRowZero(const std::string& text, uint8_t attr, int oddColumn = -1, VideoCell odd = {}) {
  // Columns past the end of the text become spaces, so an empty text makes a blank row in attr.
  for (int c = 0; c < kScreenColumns; ++c)
    VideoCells[0][c] = {static_cast<uint8_t>(c < static_cast<int>(text.size()) ? text[c] : ' '),
                        attr};
  if (oddColumn >= 0) VideoCells[0][oddColumn] = odd;
}

// The high half of an attribute is the background. 0x1F and 0x1E share background 1, so blanks in
// them look alike. 0x9F has background 9, which is 1 with the bright bit, and eight colours cannot
// show that difference.
TEST(ScreenFit, TwentyFourRowsLeaveOutABlankTopRowOnly) {
  const struct {
    const char* name;
    std::string text;
    uint8_t attr;
    int oddColumn;
    VideoCell odd;
    ColourDepth depth;
    int first;
  } cases[] = {
      {"the desktop", "", 0x1F, -1, {}, ColourDepth::Sixteen, 1},
      {"the banner's text", "Install & Setup Version 1.3", 0x07, -1, {}, ColourDepth::Sixteen, 0},
      {"one character at the end", "", 0x1F, 79, {'x', 0x1F}, ColourDepth::Sixteen, 0},
      {"blanks of two colours", "", 0x1F, 40, {' ', 0x4F}, ColourDepth::Sixteen, 0},
      {"NUL and 0xFF are blanks too", "", 0x1F, 3, {0xFF, 0x1F}, ColourDepth::Sixteen, 1},
      {"another foreground shows nothing", "", 0x1F, 10, {' ', 0x1E}, ColourDepth::Sixteen, 1},
      {"bright backgrounds differ", "", 0x1F, 10, {' ', 0x9F}, ColourDepth::Sixteen, 0},
      {"but not on 8 colours", "", 0x1F, 10, {' ', 0x9F}, ColourDepth::Eight, 1},
      {"monochrome: reverse and plain differ", "", 0x07, 5, {' ', 0x70}, ColourDepth::None, 0},
      {"monochrome: blue and black are both plain", "", 0x07, 5, {' ', 0x1F}, ColourDepth::None, 1},
  };
  for (const auto& c : cases) {
    VideoReset();
    SetRowZero(c.text, c.attr, c.oddColumn, c.odd);
    EXPECT_EQ(FirstShownRow(24, c.depth), c.first) << c.name;
    EXPECT_EQ(FirstShownRow(25, c.depth), 0) << c.name;
    EXPECT_EQ(FirstShownRow(40, c.depth), 0) << c.name;
  }
}

}  // namespace
