#include "bench/screen_bound.h"

#include <algorithm>
#include <string>

namespace {

struct Style {
  int fg = 7, bg = 0;
  bool bold = false, reverse = false, defaultFg = true, defaultBg = true;
  bool operator==(const Style&) const = default;
};

Style StyleOf(const PtyCell& c) {
  return {c.fg, c.bg, c.bold, c.reverse, c.defaultFg, c.defaultBg};
}

int Digits(int n) { return n >= 100 ? 3 : n >= 10 ? 2 : 1; }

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

// The same with the capabilities of the terminal's description (xterm-256color):
// setaf ESC [ 3N m or ESC [ 9N m, setab ESC [ 4N m or ESC [ 10N m, op
// ESC [ 39;49 m for both default colours, bold ESC [ 1 m, rev ESC [ 7 m, and
// sgr0 ESC ( B ESC [ m, the only way to turn bold or reverse off.
int ColoursCost(bool fgChange, bool bgChange, const Style& b) {
  int n = 0;
  const bool anyDefault = (fgChange && b.defaultFg) || (bgChange && b.defaultBg);
  if (anyDefault) {
    n += 8;  // op
    fgChange = fgChange || !b.defaultFg;
    bgChange = bgChange || !b.defaultBg;
    if (b.defaultFg) fgChange = false;
    if (b.defaultBg) bgChange = false;
  }
  if (fgChange) n += 5;
  if (bgChange) n += !b.defaultBg && b.bg >= 8 ? 6 : 5;
  return n;
}

int TerminfoStyleCost(const Style& a, const Style& b) {
  if (a == b) return 0;
  // After sgr0 everything of b that is not the default is set again.
  const int reset =
      6 + (b.bold ? 4 : 0) + (b.reverse ? 4 : 0) + ColoursCost(!b.defaultFg, !b.defaultBg, b);
  if ((a.bold && !b.bold) || (a.reverse && !b.reverse)) return reset;
  const int change = (b.bold && !a.bold ? 4 : 0) + (b.reverse && !a.reverse ? 4 : 0) +
                     ColoursCost(a.fg != b.fg || a.defaultFg != b.defaultFg,
                                 a.bg != b.bg || a.defaultBg != b.defaultBg, b);
  return std::min(change, reset);
}

int StyleCost(BoundStyle kind, const Style& a, const Style& b) {
  return kind == BoundStyle::Terminfo ? TerminfoStyleCost(a, b) : CombinedStyleCost(a, b);
}

int CharBytes(const PtyCell& c) { return static_cast<int>(c.ch.size()); }

int CupCost(int row, int col) {
  return col == 0 ? 3 + Digits(row + 1) : 4 + Digits(row + 1) + Digits(col + 1);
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

long FewestBytes(const ScreenCells& before, const ScreenCells& after, BoundStyle kind) {
  long bytes = 0;
  Style style;                   // the terminal's default
  int curRow = -1, curCol = -1;  // unknown
  for (int r = 0; r < static_cast<int>(after.size()); ++r) {
    const auto& row = after[r];
    const int cols = static_cast<int>(row.size());
    for (int c = 0; c < cols; ++c) {
      if (SameCell(before[r][c], row[c])) continue;
      // A move to (r, c), or a rewrite of the unchanged cells from the cursor.
      int move = CupCost(r, c);
      if (curRow == r && curCol <= c) {
        if (curCol == c) {
          move = 0;
        } else {
          move = std::min(move, 3 + Digits(c - curCol));  // ESC [ n C
          move = std::min(move, 3 + Digits(c + 1));       // ESC [ n G
          int rewrite = 0;
          Style s = style;
          for (int k = curCol; k < c; ++k) {
            rewrite += StyleCost(kind, s, StyleOf(row[k])) + CharBytes(row[k]);
            s = StyleOf(row[k]);
          }
          if (rewrite < move) {
            move = rewrite;
            style = s;
          }
        }
      } else if (curRow >= 0 && r == curRow + 1 && c == 0) {
        move = std::min(move, 2);  // CR LF
      }
      bytes += move;
      bytes += StyleCost(kind, style, StyleOf(row[c]));
      style = StyleOf(row[c]);
      // A run of blanks in one style may be erased instead of written: to the
      // end of the row (ESC [ K), or n cells (ESC [ n X) with the cursor left
      // where it is and moved on after (ESC [ n C).
      int blanks = 0;
      while (c + blanks < cols && row[c + blanks].ch == " " && StyleOf(row[c + blanks]) == style)
        ++blanks;
      if (blanks > 0 && c + blanks == cols && blanks > 3) {
        bytes += 3;
        curRow = curCol = -1;
        break;
      }
      if (blanks > 0 && 6 + Digits(blanks) * 2 < blanks) {
        bytes += 3 + Digits(blanks);
        curRow = r;
        curCol = c;  // the cursor stays at the run's start; the next move starts there
        c += blanks - 1;
        continue;
      }
      bytes += CharBytes(row[c]);
      curRow = r;
      curCol = c + 1;
      if (curCol >= cols) curRow = curCol = -1;  // the wrap is pending: place it again
    }
  }
  return bytes;
}
