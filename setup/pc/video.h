// The text screen that stands in for the PC video BIOS: an 80x25 grid of
// cells, each a code page 437 character byte and a PC attribute byte, with
// the few BIOS services the program uses. A display back end shows the grid.
#pragma once

#include <cstdint>

constexpr int kScreenRows = 25;
constexpr int kScreenColumns = 80;

struct VideoCell {
  uint8_t ch;
  uint8_t attr;
};

using VideoGrid = VideoCell[kScreenRows][kScreenColumns];

// The grid is the single truth about what the screen shows: blank in 0x07 at
// start. The display back end is kept apart (video.cpp).
struct VideoState {
  struct Grid {
    VideoGrid cells;
  };
  static constexpr Grid BlankGrid() {
    Grid grid{};
    for (auto& row : grid.cells)
      for (auto& cell : row) cell = {' ', 0x07};
    return grid;
  }
  Grid grid = BlankGrid();
  int VideoCursorRow = 0;     // 0..255; rows 25 and up are off screen
  int VideoCursorColumn = 0;  // 0..255
};
extern VideoState videoState;
extern VideoGrid& VideoCells;
extern int& VideoCursorRow;
extern int& VideoCursorColumn;

// Blank grid in attribute 0x07, cursor at (0, 0).
void VideoReset();

// Function 0Fh: the active display page. Always 0 here.
uint8_t VideoActivePage();
// Function 02h: place the cursor (page is accepted and ignored: one page).
void VideoSetCursor(uint8_t page, uint8_t row, uint8_t column);
// Function 08h: the character and attribute at the cursor (a space in 0x07
// when the cursor is off screen).
VideoCell VideoReadCell(uint8_t page);
// Function 09h: write ch in attr count times from the cursor, running on into
// the following rows; stops at the end of the screen. The cursor stays put.
void VideoWriteChars(uint8_t page, uint8_t ch, uint8_t attr, uint16_t count);
// Functions 06h (up) and 07h (down): scroll the rectangle by lines rows; the
// rows coming in are spaces in attr; 0 lines (or lines >= height) blanks it.
// The corners are clipped to the screen.
void VideoScroll(bool up, uint8_t lines, uint8_t attr, uint8_t top, uint8_t left, uint8_t bottom,
                 uint8_t right);

// A back end that shows the grid to a person. VideoPresent is called when the
// program has to wait (the terminal's key source calls it before it waits for
// a key, the banner before its pause), never cell by cell.
struct VideoDisplay {
  virtual ~VideoDisplay() = default;
  virtual void Present() = 0;
};
void VideoSetDisplay(VideoDisplay* display);  // null: nothing is shown (headless)
void VideoPresent();
// Whether a back end shows the grid (false without a terminal, in a replay).
bool VideoShown();

// Plain-text dump of one row (CP437 bytes as they are), for tests and the
// shell transcript at exit.
void VideoRowText(int row, char out[kScreenColumns + 1]);
