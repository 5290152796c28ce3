#include "setup/terminal/cursor_move.h"

#include <utility>

#include "setup/terminal/pen_change.h"

namespace {

void Shortest(std::string& best, std::string candidate) {
  if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

void MoveCursor(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                ShownTerminal& terminal, int row, int column, std::string& out) {
  const int fromRow = terminal.cursorRow, fromColumn = terminal.cursorColumn;
  if (fromRow == row && fromColumn == column) return;
  const Pen pen = terminal.pen;
  if (!caps.msgr && terminal.penKnown && (pen.bold || pen.reverse))
    SetPen(caps, terminal, Pen{pen.fg, pen.bg}, out);
  std::string best = CapWith(caps.cup, row, column);
  if (fromRow == row && fromColumn >= 0) {
    if (column > fromColumn) {
      Shortest(best, CapWith(caps.cuf, column - fromColumn));
      // Writing the cells in between again, when they are on the screen
      // already in the current pen, may be shorter still.
      std::string again;
      bool same = terminal.penKnown;
      for (int k = fromColumn; same && k < column; ++k) {
        const ShownCell& cell = picture[CellIndex(terminal, row, k)];
        same = cell == terminal.cells[CellIndex(terminal, row, k)] && cell.pen == terminal.pen;
        again.append(cell.text, cell.length);
        if (again.size() >= best.size()) same = false;
      }
      if (same) best = again;
    }
    Shortest(best, CapWith(caps.hpa, column));
    if (column == 0) Shortest(best, caps.cr);
  } else if (fromRow >= 0 && fromColumn == column) {
    Shortest(best, CapWith(caps.vpa, row));
  } else if (fromRow >= 0 && row == fromRow + 1 && column == 0 && !caps.cr.empty() &&
             !caps.cud1.empty()) {
    Shortest(best, caps.cr + caps.cud1);
  }
  out += best;
  terminal.cursorRow = row;
  terminal.cursorColumn = column;
}
