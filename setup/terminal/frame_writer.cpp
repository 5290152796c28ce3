#include "setup/terminal/frame_writer.h"

#include <cstring>

bool ShownCell::operator==(const ShownCell& o) const {
  return length == o.length && pen == o.pen && std::memcmp(text, o.text, length) == 0;
}

namespace {

// A cell that matches nothing a picture holds: drawn again whatever it is.
ShownCell Unknown() {
  ShownCell cell;
  cell.length = 0;
  return cell;
}

void Shortest(std::string& best, std::string candidate) {
  if (!candidate.empty() && candidate.size() < best.size()) best = std::move(candidate);
}

}  // namespace

void FrameWriter::Open(const TerminalCaps& caps) {
  caps_ = caps;
  Invalidate();
}

void FrameWriter::Resize(int rows, int columns, int pictureRows, int pictureColumns) {
  rows_ = rows;
  columns_ = columns;
  pictureRows_ = pictureRows;
  pictureColumns_ = pictureColumns;
  shown_.assign(static_cast<std::size_t>(pictureRows) * static_cast<std::size_t>(pictureColumns),
                ShownCell{});
  valid_ = false;
}

void FrameWriter::Invalidate() {
  valid_ = false;
  penKnown_ = false;
  cursorRow_ = cursorColumn_ = -1;
  cursorShown_ = -1;
}

// Bytes from pen from to pen to: the changes alone where nothing has to be
// turned off, else (or where it is shorter) every attribute off and the new
// ones on. Curses, too, takes sgr0 to give the default colours.
std::string FrameWriter::PenChange(const Pen& from, const Pen& to) const {
  const bool colours = caps_.colours > 0;
  auto addColours = [&](Pen f, std::string& s) {
    if (!colours) return true;
    if ((f.fg != to.fg && to.fg < 0) || (f.bg != to.bg && to.bg < 0)) {
      if (caps_.op.empty()) return false;
      s += caps_.op;
      f.fg = f.bg = -1;
    }
    if (f.fg != to.fg) s += CapWith(caps_.setaf, to.fg);
    if (f.bg != to.bg) s += CapWith(caps_.setab, to.bg);
    return true;
  };
  auto addAcs = [&](bool on, std::string& s) {
    if (on != to.acs) s += to.acs ? caps_.smacs : caps_.rmacs;
  };

  std::string reset = caps_.sgr0;
  // sgr0 leaves the line-drawing set alone unless it holds rmacs.
  const bool acsAfterReset = reset.find(caps_.rmacs) == std::string::npos && from.acs;
  if (to.bold) reset += caps_.bold;
  if (to.reverse) reset += caps_.rev;
  addColours(Pen{}, reset);
  addAcs(acsAfterReset, reset);

  if ((from.bold && !to.bold) || (from.reverse && !to.reverse)) return reset;
  std::string change;
  if (to.bold && !from.bold) change += caps_.bold;
  if (to.reverse && !from.reverse) change += caps_.rev;
  if (!addColours(from, change)) return reset;
  addAcs(from.acs, change);
  return change.size() <= reset.size() ? change : reset;
}

void FrameWriter::SetPen(const Pen& pen, std::string& out) {
  if (penKnown_ && pen_ == pen) return;
  if (penKnown_) {
    out += PenChange(pen_, pen);
  } else {
    // Unknown: everything off first, and the line-drawing set off for sure.
    Pen from;
    from.acs = true;
    from.bold = from.reverse = true;
    out += PenChange(from, pen);
  }
  pen_ = pen;
  penKnown_ = true;
}

bool FrameWriter::Erasable(const Pen& pen) const {
  return !pen.reverse && !pen.acs && (caps_.bce || pen.bg < 0 || caps_.colours == 0);
}

// Writing the bottom-right cell of a terminal that wraps at once would scroll
// the screen.
bool FrameWriter::SkipsCell(int row, int column) const {
  return caps_.am && !caps_.xenl && row == rows_ - 1 && column == columns_ - 1;
}

void FrameWriter::MoveTo(int row, int column, const std::vector<ShownCell>& picture,
                         std::string& out) {
  if (cursorRow_ == row && cursorColumn_ == column) return;
  if (!caps_.msgr && penKnown_ && (pen_.bold || pen_.reverse)) SetPen(Pen{pen_.fg, pen_.bg}, out);
  std::string best = CapWith(caps_.cup, row, column);
  if (cursorRow_ == row && cursorColumn_ >= 0) {
    if (column > cursorColumn_) {
      Shortest(best, CapWith(caps_.cuf, column - cursorColumn_));
      // Writing the cells in between again, when they are on the screen
      // already in the current pen, may be shorter still.
      std::string again;
      bool same = penKnown_;
      for (int k = cursorColumn_; same && k < column; ++k) {
        const ShownCell& cell = picture[Index(row, k)];
        same = cell == shown_[Index(row, k)] && cell.pen == pen_;
        again.append(cell.text, cell.length);
        if (again.size() >= best.size()) same = false;
      }
      if (same) best = again;
    }
    Shortest(best, CapWith(caps_.hpa, column));
    if (column == 0) Shortest(best, caps_.cr);
  } else if (cursorRow_ >= 0 && cursorColumn_ == column) {
    Shortest(best, CapWith(caps_.vpa, row));
  } else if (cursorRow_ >= 0 && row == cursorRow_ + 1 && column == 0 && !caps_.cr.empty() &&
             !caps_.cud1.empty()) {
    Shortest(best, caps_.cr + caps_.cud1);
  }
  out += best;
  cursorRow_ = row;
  cursorColumn_ = column;
}

void FrameWriter::ShowCursor(bool shown, std::string& out) {
  if (cursorShown_ == (shown ? 1 : 0)) return;
  out += shown ? caps_.cnorm : caps_.civis;
  cursorShown_ = shown ? 1 : 0;
}

void FrameWriter::Clear(std::string& out) {
  SetPen(Pen{}, out);
  if (caps_.clear.empty()) {
    shown_.assign(shown_.size(), Unknown());
    cursorRow_ = cursorColumn_ = -1;
    return;
  }
  out += caps_.clear;
  shown_.assign(shown_.size(), ShownCell{});
  cursorRow_ = cursorColumn_ = 0;
}

void FrameWriter::Draw(const std::vector<ShownCell>& picture, int cursorRow, int cursorColumn,
                       int parkRow, int parkColumn, std::string& out) {
  if (picture.size() != shown_.size()) return;
  const bool hide = cursorRow < 0 && !caps_.civis.empty();
  if (hide) ShowCursor(false, out);
  if (!valid_) {
    Clear(out);
    valid_ = true;
  }
  const bool toRowEnd = pictureColumns_ == columns_;
  for (int r = 0; r < pictureRows_; ++r) {
    for (int c = 0; c < pictureColumns_; ++c) {
      const ShownCell& want = picture[Index(r, c)];
      if (want == shown_[Index(r, c)]) continue;
      if (want.IsBlank() && Erasable(want.pen)) {
        int run = 1;
        while (c + run < pictureColumns_ && picture[Index(r, c + run)] == want) ++run;
        const bool reachesEnd = c + run == pictureColumns_ && (toRowEnd || want.pen.bg < 0);
        bool erase = false;
        if (reachesEnd && !caps_.el.empty() && caps_.el.size() < static_cast<std::size_t>(run)) {
          MoveTo(r, c, picture, out);
          SetPen(want.pen, out);
          out += caps_.el;
          erase = true;
        } else if (!caps_.ech.empty()) {
          const std::string ech = CapWith(caps_.ech, run);
          if (ech.size() + CapWith(caps_.cuf, run).size() < static_cast<std::size_t>(run)) {
            MoveTo(r, c, picture, out);
            SetPen(want.pen, out);
            out += ech;
            erase = true;
          }
        }
        if (erase) {
          for (int k = 0; k < run; ++k) shown_[Index(r, c + k)] = want;
          c += run - 1;
          continue;
        }
      }
      if (SkipsCell(r, c)) continue;
      MoveTo(r, c, picture, out);
      SetPen(want.pen, out);
      out.append(want.text, want.length);
      shown_[Index(r, c)] = want;
      if (++cursorColumn_ >= columns_) cursorRow_ = cursorColumn_ = -1;  // the wrap is pending
    }
  }
  if (cursorRow >= 0) {
    MoveTo(cursorRow, cursorColumn, picture, out);
    ShowCursor(true, out);
  } else if (!hide && parkRow >= 0) {
    MoveTo(parkRow, parkColumn, picture, out);
  }
}

void FrameWriter::DrawText(const std::vector<std::string>& lines, std::string& out) {
  if (!caps_.civis.empty()) ShowCursor(false, out);
  Clear(out);
  if (cursorRow_ != 0) out += CapWith(caps_.cup, 0, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  if (caps_.civis.empty()) out += CapWith(caps_.cup, 0, 0);
  valid_ = false;
  cursorRow_ = cursorColumn_ = -1;
}
