// What the terminal shows, as the frame writer keeps it: the pen a cell is
// drawn with, a cell, and the whole terminal (its cells, the pen it has set
// and where its cursor is).
#pragma once

#include <cstddef>
#include <cstdint>
#include <vector>

// How a cell is drawn: curses colour numbers (-1 the terminal's default, up
// to 15), bold, reverse, and whether its character is from the line-drawing
// set. A byte each: the writer keeps two pictures of 2,000 such cells.
struct Pen {
  int8_t fg = -1;
  int8_t bg = -1;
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

// The terminal, rows x columns, as far as the writer knows it. The picture
// fills its top-left corner, pictureRows x pictureColumns, and everything
// beyond it is blank in the default colours.
struct ShownTerminal {
  int rows = 0, columns = 0;
  int pictureRows = 0, pictureColumns = 0;
  std::vector<ShownCell> cells;  // the picture's cells, row by row
  Pen pen;                       // the attributes set, when penKnown
  bool penKnown = false;
  int cursorRow = -1, cursorColumn = -1;  // -1: not known
};

inline std::size_t CellIndex(const ShownTerminal& terminal, int row, int column) {
  return static_cast<std::size_t>(row) * static_cast<std::size_t>(terminal.pictureColumns) +
         static_cast<std::size_t>(column);
}
