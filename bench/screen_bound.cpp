#include "bench/screen_bound.h"

#include <algorithm>
#include <climits>
#include <string>

namespace {

constexpr int kNone = INT_MAX / 4;

struct Style {
  int fg = 7, bg = 0;
  bool bold = false, reverse = false, defaultFg = true, defaultBg = true;
  bool operator==(const Style&) const = default;
};

Style StyleOf(const PtyCell& c) {
  return {c.fg, c.bg, c.bold, c.reverse, c.defaultFg, c.defaultBg};
}

// The curses colour number of a PC colour.
int CursesColour(int pc) { return (pc & 0xA) | (pc & 1) << 2 | (pc & 4) >> 2; }

int Repeated(int one, int n) { return one > 0 ? one * n : kNone; }

// Lengths of SGR parameters: "39", "3N" and "9N" for the foreground; "49",
// "4N" and "10N" for the background; "1" and "22" bold, "7" and "27" reverse.
int FgParam(const Style&) { return 2; }
int BgParam(const Style& s) { return !s.defaultBg && s.bg >= 8 ? 3 : 2; }

// Bytes of ESC [ params m, the params (given by their lengths) joined by ';'.
int Sgr(const std::vector<int>& params) {
  if (params.empty()) return 0;
  int n = 3 + static_cast<int>(params.size()) - 1;
  for (int p : params) n += p;
  return n;
}

// Bytes to go from style a to style b with SGR sequences written by hand: the
// changed parts in one sequence, or a reset (ESC [ m, or an empty first
// parameter) followed by what differs from the default.
int CombinedStyleCost(const Style& a, const Style& b) {
  if (a == b) return 0;
  std::vector<int> change;
  if (a.bold != b.bold) change.push_back(b.bold ? 1 : 2);
  if (a.reverse != b.reverse) change.push_back(b.reverse ? 1 : 2);
  if (a.fg != b.fg || a.defaultFg != b.defaultFg) change.push_back(FgParam(b));
  if (a.bg != b.bg || a.defaultBg != b.defaultBg) change.push_back(BgParam(b));
  std::vector<int> reset;
  if (b.bold) reset.push_back(1);
  if (b.reverse) reset.push_back(1);
  if (!b.defaultFg) reset.push_back(FgParam(b));
  if (!b.defaultBg) reset.push_back(BgParam(b));
  const int resetCost = reset.empty() ? 3 : Sgr(reset) + 1;
  return std::min(Sgr(change), resetCost);
}

// Capabilities sent for one change of style: their bytes and how many.
struct Sent {
  int bytes = 0, count = 0;
  void Add(int n) {
    bytes += n;
    ++count;
  }
  // Joined into one SGR sequence: each join saves ESC [ and m for a ';'.
  int Joined() const { return count > 1 ? bytes - 2 * (count - 1) : bytes; }
};

// The colours of b set, the foreground and the background where they
// change: op first when either goes back to the default.
void AddColours(const BoundCaps& caps, bool fgChange, bool bgChange, const Style& b, Sent& sent) {
  if (caps.colours == 0) return;
  if ((fgChange && b.defaultFg) || (bgChange && b.defaultBg)) {
    sent.Add(caps.op > 0 ? caps.op : kNone);
    fgChange = !b.defaultFg;
    bgChange = !b.defaultBg;
  }
  if (fgChange) sent.Add(caps.Setaf(CursesColour(b.fg)));
  if (bgChange) sent.Add(caps.Setab(CursesColour(b.bg)));
}

// The same with the terminal's capabilities, one after another or joined;
// sgr0 is the only way to turn bold or reverse off.
int TerminfoStyleCost(const BoundCaps& caps, bool join, const Style& a, const Style& b) {
  if (a == b) return 0;
  auto total = [&](const Sent& c) { return join ? c.Joined() : c.bytes; };
  Sent reset;
  reset.Add(join ? caps.sgr0Sgr : caps.sgr0);
  if (b.bold) reset.Add(caps.bold);
  if (b.reverse) reset.Add(caps.rev);
  AddColours(caps, !b.defaultFg, !b.defaultBg, b, reset);
  if ((a.bold && !b.bold) || (a.reverse && !b.reverse)) return total(reset);
  Sent change;
  if (b.bold && !a.bold) change.Add(caps.bold);
  if (b.reverse && !a.reverse) change.Add(caps.rev);
  AddColours(caps, a.fg != b.fg || a.defaultFg != b.defaultFg,
             a.bg != b.bg || a.defaultBg != b.defaultBg, b, change);
  return std::min(total(change), total(reset));
}

int StyleCost(const BoundCaps& caps, BoundStyle kind, const Style& a, const Style& b) {
  if (kind == BoundStyle::ByHand && caps.csiSgr) return CombinedStyleCost(a, b);
  return TerminfoStyleCost(caps, kind != BoundStyle::Terminfo && caps.csiSgr, a, b);
}

int CharBytes(const PtyCell& c) { return static_cast<int>(c.ch.size()); }

// Along the column from row from to row to.
int VerticalCost(const BoundCaps& caps, int from, int to) {
  if (from == to) return 0;
  const int n = std::abs(to - from);
  int best = caps.Vpa(to);
  if (to > from) best = std::min({best, caps.Cud(n), Repeated(caps.cud1, n)});
  if (to < from) best = std::min({best, caps.Cuu(n), Repeated(caps.cuu1, n)});
  return best;
}

// Along a row from column from to column to, by moves alone.
int HorizontalCost(const BoundCaps& caps, int from, int to) {
  if (from == to) return 0;
  const int n = std::abs(to - from);
  int best = caps.Hpa(to);
  if (to > from) best = std::min({best, caps.Cuf(n), Repeated(caps.cuf1, n)});
  if (to < from) best = std::min({best, caps.Cub(n), Repeated(caps.cub1, n)});
  if (caps.cr > 0)
    best =
        std::min(best, caps.cr + (to == 0 ? 0 : std::min(caps.Cuf(to), Repeated(caps.cuf1, to))));
  return best;
}

// The unchanged cells of row from column from up to column to written again,
// in their styles, starting in style s (left as the last cell's).
int RewriteCost(const BoundCaps& caps, BoundStyle kind, const std::vector<PtyCell>& row, int from,
                int to, Style& s) {
  int bytes = 0;
  for (int k = from; k < to; ++k) {
    bytes += StyleCost(caps, kind, s, StyleOf(row[k])) + CharBytes(row[k]);
    s = StyleOf(row[k]);
  }
  return bytes;
}

bool Erasable(const BoundCaps& caps, const Style& s) {
  return !s.reverse && (caps.bce || s.defaultBg);
}

}  // namespace

ScreenCells CaptureScreen(PtySession& session) {
  ScreenCells cells(session.Rows(), std::vector<PtyCell>(session.Cols()));
  for (int r = 0; r < session.Rows(); ++r)
    for (int c = 0; c < session.Cols(); ++c) cells[r][c] = session.Cell(r, c);
  return cells;
}

bool SameCell(const PtyCell& a, const PtyCell& b) {
  return a.ch == b.ch && StyleOf(a) == StyleOf(b);
}

bool SameScreen(const ScreenCells& a, const ScreenCells& b) {
  if (a.size() != b.size()) return false;
  for (std::size_t r = 0; r < a.size(); ++r) {
    if (a[r].size() != b[r].size()) return false;
    for (std::size_t c = 0; c < a[r].size(); ++c)
      if (!SameCell(a[r][c], b[r][c])) return false;
  }
  return true;
}

long FewestBytes(const ScreenCells& before, const ScreenCells& after, const BoundCaps& caps,
                 BoundStyle kind) {
  long bytes = 0;
  Style style;                   // the terminal's default
  int curRow = -1, curCol = -1;  // unknown
  for (int r = 0; r < static_cast<int>(after.size()); ++r) {
    const auto& row = after[r];
    const int cols = static_cast<int>(row.size());
    for (int c = 0; c < cols; ++c) {
      if (SameCell(before[r][c], row[c])) continue;
      // A move to (r, c), or a move down the column and the unchanged cells
      // before c written again (every cell of the row left of c is).
      int move = caps.Cup(r, c);
      if (r == 0 && c == 0 && caps.home > 0) move = std::min(move, caps.home);
      if (curRow >= 0) {
        const int down = VerticalCost(caps, curRow, r);
        move = std::min(move, down + HorizontalCost(caps, curCol, c));
        Style s = style;
        int rewrite = kNone;
        if (c > curCol) rewrite = down + RewriteCost(caps, kind, row, curCol, c, s);
        Style fromStart = style;
        if (caps.cr > 0 && c > 0) {
          const int again = down + caps.cr + RewriteCost(caps, kind, row, 0, c, fromStart);
          if (again < rewrite) {
            rewrite = again;
            s = fromStart;
          }
        }
        if (rewrite < move) {
          move = rewrite;
          style = s;
        }
      }
      bytes += move;
      bytes += StyleCost(caps, kind, style, StyleOf(row[c]));
      style = StyleOf(row[c]);
      int same = 1;
      while (c + same < cols && SameCell(row[c + same], row[c])) ++same;
      // A run of blanks in one style may be erased instead of written: to the
      // end of the row (el), or n cells (ech) with the cursor left where it
      // is and moved on after.
      if (row[c].ch == " " && Erasable(caps, style)) {
        if (c + same == cols && caps.el > 0 && caps.el < same) {
          bytes += caps.el;
          curRow = r;
          curCol = c;
          break;
        }
        if (caps.hasEch && caps.Ech(same) + caps.Cuf(same) < same) {
          bytes += caps.Ech(same);
          curRow = r;
          curCol = c;  // the cursor stays at the run's start; the next move starts there
          c += same - 1;
          continue;
        }
      }
      // A run of one character written once and repeated.
      if (caps.hasRep && CharBytes(row[c]) == 1 && caps.Rep(same) < same) {
        bytes += caps.Rep(same);
        c += same - 1;
      } else {
        bytes += CharBytes(row[c]);
      }
      curRow = r;
      curCol = c + 1;
      if (curCol >= cols) curRow = curCol = -1;  // the wrap is pending: place it again
    }
  }
  return bytes;
}
