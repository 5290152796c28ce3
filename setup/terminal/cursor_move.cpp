#include "setup/terminal/cursor_move.h"

#include <algorithm>
#include <utility>

#include "setup/terminal/pen_change.h"

namespace {

// The shortest of what is kept so far and a candidate; an empty candidate is
// a move the terminal lacks.
class Shortest {
 public:
  explicit Shortest(std::string first) : best_(std::move(first)), found_(!best_.empty()) {}
  void Offer(std::string candidate) {
    if (candidate.empty() || (found_ && candidate.size() >= best_.size())) return;
    best_ = std::move(candidate);
    found_ = true;
  }
  // A move of no bytes at all (the cursor is there already).
  void OfferNothing() {
    best_.clear();
    found_ = true;
  }
  bool Found() const { return found_; }
  std::size_t Size() const { return found_ ? best_.size() : std::string::npos; }
  const std::string& Best() const { return best_; }

 private:
  std::string best_;
  bool found_;
};

// A one-byte move (or any fixed one) written n times, while that is still
// shorter than limit bytes: "" when it is not.
std::string Repeated(const std::string& move, int n, std::size_t limit) {
  if (move.empty() || move.size() * static_cast<std::size_t>(n) >= limit) return "";
  std::string out;
  for (int k = 0; k < n; ++k) out += move;
  return out;
}

// The cells from column from up to column to of row written again, when each
// is on the screen already as the picture has it and in the pen set, and
// that is shorter than limit bytes: "" when it is not.
std::string WrittenAgain(const std::vector<ShownCell>& picture, const ShownTerminal& terminal,
                         int row, int from, int to, std::size_t limit) {
  if (!terminal.penKnown) return "";
  std::string again;
  for (int k = from; k < to; ++k) {
    const ShownCell& cell = picture[CellIndex(terminal, row, k)];
    if (!(cell == terminal.cells[CellIndex(terminal, row, k)]) || !(cell.pen == terminal.pen))
      return "";
    again.append(cell.text, cell.length);
    if (again.size() >= limit) return "";
  }
  return again;
}

// Along the column, from row from to row to, the column kept.
Shortest VerticalMove(const TerminalCaps& caps, int from, int to) {
  Shortest best(CapWith(caps.vpa, to));
  if (from == to) {
    best.OfferNothing();
    return best;
  }
  const int n = to > from ? to - from : from - to;
  best.Offer(CapWith(to > from ? caps.cud : caps.cuu, n));
  best.Offer(Repeated(to > from ? caps.cud1 : caps.cuu1, n, best.Size()));
  return best;
}

// Along row row, from column from to column to.
Shortest HorizontalMove(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                        const ShownTerminal& terminal, int row, int from, int to) {
  Shortest best(CapWith(to > from ? caps.cuf : caps.cub, to > from ? to - from : from - to));
  if (from == to) {
    best.OfferNothing();
    return best;
  }
  if (to == 0) best.Offer(caps.cr);
  if (to > from) {
    best.Offer(WrittenAgain(picture, terminal, row, from, to, best.Size()));
    best.Offer(Repeated(caps.cuf1, to - from, best.Size()));
  } else {
    best.Offer(Repeated(caps.cub1, from - to, best.Size()));
  }
  best.Offer(CapWith(caps.hpa, to));
  // From the first column.
  if (!caps.cr.empty() && caps.cr.size() < best.Size()) {
    if (to > 0) {
      const std::size_t left = best.Size() - caps.cr.size();
      Shortest right(CapWith(caps.cuf, to));
      right.Offer(WrittenAgain(picture, terminal, row, 0, to, std::min(right.Size(), left)));
      right.Offer(Repeated(caps.cuf1, to, std::min(right.Size(), left)));
      if (right.Found()) best.Offer(caps.cr + right.Best());
    }
  }
  return best;
}

}  // namespace

void MoveCursor(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                ShownTerminal& terminal, int row, int column, std::string& out) {
  const int fromRow = terminal.cursorRow, fromColumn = terminal.cursorColumn;
  if (fromRow == row && fromColumn == column) return;
  const Pen pen = terminal.pen;
  if (!caps.msgr && terminal.penKnown && (pen.bold || pen.reverse))
    SetPen(caps, terminal, Pen{pen.fg, pen.bg}, out);
  Shortest best(CapWith(caps.cup, row, column));
  if (row == 0 && column == 0) best.Offer(caps.home);
  if (fromRow >= 0 && fromColumn >= 0) {
    const Shortest down = VerticalMove(caps, fromRow, row);
    const Shortest along = HorizontalMove(caps, picture, terminal, row, fromColumn, column);
    // A carriage return alone goes first: CR LF, as text is written.
    if (down.Found() && along.Found())
      best.Offer(along.Best() == caps.cr ? along.Best() + down.Best() : down.Best() + along.Best());
  }
  out += best.Best();
  terminal.cursorRow = row;
  terminal.cursorColumn = column;
}
