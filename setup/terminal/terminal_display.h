// The cell grid shown on the user's terminal. Only cells that changed since
// the last Present are written (FrameWriter), in one write.
#pragma once

#include <string>

#include "setup/pc/video.h"
#include "setup/terminal/cell_style.h"
#include "setup/terminal/frame_writer.h"

// The smallest terminal the grid is shown in: a 24-row one shows 24 of its
// 25 rows (see FirstRow).
constexpr int kMinimumRows = kScreenRows - 1;

class TerminalDisplay : public VideoDisplay {
 public:
  // After the session has started the terminal and cleared it: takes the
  // terminal's capabilities and colours (and tells the port emulation when it
  // has none) and its size. Where the cursor cannot be made invisible, it is
  // parked in the bottom-right cell while the program hides it.
  void Open(bool utf8, int rows, int columns);
  void Present() override;
  // The terminal's new size; everything is drawn again.
  void Resize(int rows, int columns);
  // The terminal may show anything (after a resume): draw everything again.
  void Invalidate();
  // The terminal's rows, as last opened or resized.
  int Rows() const { return rows_; }
  // Smaller than 80x24: a notice is shown instead of the grid.
  bool TooSmall() const { return tooSmall_; }
  // The grid row on the terminal's top row (FirstShownRow at the last
  // Present).
  int FirstRow() const { return firstRow_; }
  ColourDepth Depth() const { return depth_; }

 private:
  ShownCell CellFor(VideoCell cell) const;
  void PresentNotice();

  FrameWriter writer_;
  bool utf8_ = true;
  ColourDepth depth_ = ColourDepth::None;
  int rows_ = 0;
  int columns_ = 0;
  bool tooSmall_ = false;
  bool noticeShown_ = false;
  int firstRow_ = -1;
  int cursorShown_ = -1;  // unknown
  std::vector<ShownCell> picture_;
  std::string out_;
};
