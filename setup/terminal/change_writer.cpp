#include "setup/terminal/change_writer.h"

#include "setup/terminal/cursor_move.h"
#include "setup/terminal/pen_change.h"

namespace {

// An erase blanks in the current background, without reverse video or the
// line-drawing set; the background is the pen's only where the terminal has
// bce, or when it is the default one.
bool Erasable(const TerminalCaps& caps, const Pen& pen) {
  return !pen.reverse && !pen.acs && (caps.bce || pen.bg < 0 || caps.colours == 0);
}

// Writing the bottom-right cell of a terminal that wraps at once would scroll
// the screen.
bool SkipsCell(const TerminalCaps& caps, const ShownTerminal& terminal, int row, int column) {
  return caps.am && !caps.xenl && row == terminal.rows - 1 && column == terminal.columns - 1;
}

// Erases the run of cells like the blank at (row, column) when that is
// shorter than writing them; returns whether it did.
bool EraseBlanks(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                 ShownTerminal& terminal, int row, int column, std::string& out) {
  const ShownCell& want = picture[CellIndex(terminal, row, column)];
  int run = 1;
  while (column + run < terminal.pictureColumns &&
         picture[CellIndex(terminal, row, column + run)] == want)
    ++run;
  // Past the picture the terminal is blank in the default colours.
  const bool reachesEnd = column + run == terminal.pictureColumns &&
                          (terminal.pictureColumns == terminal.columns || want.pen.bg < 0);
  std::string erase;
  if (reachesEnd && !caps.el.empty() && caps.el.size() < static_cast<std::size_t>(run)) {
    erase = caps.el;
  } else if (!caps.ech.empty()) {
    const std::string ech = CapWith(caps.ech, run);
    if (ech.size() + CapWith(caps.cuf, run).size() < static_cast<std::size_t>(run)) erase = ech;
  }
  if (erase.empty()) return false;
  MoveCursor(caps, picture, terminal, row, column, out);
  SetPen(caps, terminal, want.pen, out);
  out += erase;
  for (int k = 0; k < run; ++k) terminal.cells[CellIndex(terminal, row, column + k)] = want;
  return true;
}

}  // namespace

void WriteChanges(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                  const std::vector<ChangedRun>& changes, ShownTerminal& terminal,
                  std::string& out) {
  for (const ChangedRun& run : changes)
    for (int c = run.column; c < run.column + run.length; ++c) {
      const ShownCell& want = picture[CellIndex(terminal, run.row, c)];
      ShownCell& shown = terminal.cells[CellIndex(terminal, run.row, c)];
      // Erased already with the blanks before it.
      if (want == shown) continue;
      if (want.IsBlank() && Erasable(caps, want.pen) &&
          EraseBlanks(caps, picture, terminal, run.row, c, out))
        continue;
      if (SkipsCell(caps, terminal, run.row, c)) continue;
      MoveCursor(caps, picture, terminal, run.row, c, out);
      SetPen(caps, terminal, want.pen, out);
      out.append(want.text, want.length);
      shown = want;
      // Past the last column the wrap is pending: where the cursor is then
      // differs from one terminal to another.
      if (++terminal.cursorColumn >= terminal.columns)
        terminal.cursorRow = terminal.cursorColumn = -1;
    }
}
