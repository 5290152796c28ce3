// Turns one picture of the terminal into the bytes that bring the terminal
// to it from the last one: only the cells that changed are written, with the
// cheapest cursor moves and attribute changes the terminal's description
// allows. It knows nothing of curses or of the PC grid.
#pragma once

#include <cstdint>
#include <string>
#include <vector>

#include "setup/terminal/terminal_caps.h"

// How a cell is drawn: curses colour numbers (-1 the terminal's default),
// bold, reverse, and whether its character is from the line-drawing set.
struct Pen {
  int fg = -1;
  int bg = -1;
  bool bold = false;
  bool reverse = false;
  bool acs = false;
  bool operator==(const Pen&) const = default;
};

// A cell as the terminal shows it: its character in the terminal's encoding
// (or its line-drawing letter) and its pen.
struct ShownCell {
  char text[7] = {' '};
  uint8_t length = 1;
  Pen pen;
  bool operator==(const ShownCell& o) const;
  bool IsBlank() const { return length == 1 && text[0] == ' ' && !pen.acs; }
};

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
  const ShownCell& Shown(int row, int column) const { return shown_[Index(row, column)]; }

 private:
  std::size_t Index(int row, int column) const {
    return static_cast<std::size_t>(row) * static_cast<std::size_t>(pictureColumns_) +
           static_cast<std::size_t>(column);
  }
  void Clear(std::string& out);
  void MoveTo(int row, int column, const std::vector<ShownCell>& picture, std::string& out);
  void SetPen(const Pen& pen, std::string& out);
  std::string PenChange(const Pen& from, const Pen& to) const;
  bool Erasable(const Pen& pen) const;
  bool SkipsCell(int row, int column) const;
  void ShowCursor(bool shown, std::string& out);

  TerminalCaps caps_;
  int rows_ = 0, columns_ = 0;
  int pictureRows_ = 0, pictureColumns_ = 0;
  std::vector<ShownCell> shown_;
  bool valid_ = false;
  Pen pen_;
  bool penKnown_ = false;
  int cursorRow_ = -1, cursorColumn_ = -1;  // -1: not known
  int cursorShown_ = -1;                    // -1: not known
};
