// The cell grid shown on the user's terminal through ncursesw. Only cells
// that changed since the last Present are written.
#pragma once

#include "setup/platform/cell_style.h"
#include "setup/platform/video.h"

// The smallest terminal the grid is shown in: a 24-row one shows 24 of its
// 25 rows (see FirstRow).
constexpr int kMinimumRows = kScreenRows - 1;

class TerminalDisplay : public VideoDisplay {
 public:
  // After newterm: picks the colours the terminal has (and tells the port
  // emulation when it has none) and takes the terminal's size. canHideCursor:
  // the terminal can make its cursor invisible; where it cannot, the cursor
  // is parked in the bottom-right cell while the program hides it.
  void Open(bool utf8, int rows, int columns, bool canHideCursor);
  void Present() override;
  // The terminal's new size; everything is drawn again.
  void Resize(int rows, int columns);
  // The terminal may show anything (after a resume): draw everything again.
  void Invalidate();
  // Smaller than 80x24: a notice is shown instead of the grid.
  bool TooSmall() const { return tooSmall_; }
  // The grid row on the terminal's top row (FirstShownRow at the last
  // Present).
  int FirstRow() const { return firstRow_; }
  ColourDepth Depth() const { return depth_; }

 private:
  void DrawCell(int row, int column, VideoCell cell);
  short PairFor(int fg, int bg);
  void ShowCursor(bool shown);
  void PresentNotice();

  bool utf8_ = true;
  bool canHideCursor_ = true;
  ColourDepth depth_ = ColourDepth::None;
  int rows_ = 0;
  int columns_ = 0;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  bool shadowValid_ = false;
  int firstRow_ = 0;
  int cursorShown_ = -1;  // unknown
  short pairs_[16][16] = {};
  short nextPair_ = 1;
  VideoCell shadow_[kScreenRows][kScreenColumns] = {};
};
