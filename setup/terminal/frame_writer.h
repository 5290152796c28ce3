// Turns one picture of the terminal into the bytes that bring the terminal
// to it from the last one: the cells that changed (ChangedRuns), written
// with the cheapest cursor moves and attribute changes the terminal's
// description allows (WriteChanges). It knows nothing of curses or of the PC
// grid.
#pragma once

#include <string>
#include <vector>

#include "setup/terminal/shown_cell.h"
#include "setup/terminal/terminal_caps.h"

class FrameWriter {
 public:
  void Open(const TerminalCaps& caps);
  // The terminal is rows x columns; the picture fills its top-left corner,
  // pictureRows x pictureColumns, and everything beyond it is blank in the
  // default colours. The screen is cleared on the next Draw.
  void Resize(int rows, int columns, int pictureRows, int pictureColumns);
  // The terminal may show anything, in any attributes, the cursor anywhere
  // (after a resume): cleared on the next Draw.
  void Invalidate();

  // Appends to out what makes the terminal show picture (pictureRows rows of
  // pictureColumns cells). The cursor is then shown at (cursorRow,
  // cursorColumn), or hidden when cursorRow < 0; where it cannot be hidden it
  // is put at (parkRow, parkColumn).
  void Draw(const std::vector<ShownCell>& picture, int cursorRow, int cursorColumn, int parkRow,
            int parkColumn, std::string& out);
  // Appends a plain text screen (a notice): cleared, then the lines from the
  // top-left corner, in the default colours. The next Draw clears again.
  void DrawText(const std::vector<std::string>& lines, std::string& out);

  const TerminalCaps& Caps() const { return caps_; }
  // What the terminal shows at a picture cell, as far as the writer knows.
  const ShownCell& Shown(int row, int column) const {
    return terminal_.cells[CellIndex(terminal_, row, column)];
  }

 private:
  void Clear(std::string& out);
  void ShowCursor(bool shown, std::string& out);

  TerminalCaps caps_;
  ShownTerminal terminal_;
  bool valid_ = false;
  int cursorShown_ = -1;  // -1: not known
};
