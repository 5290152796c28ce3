#include "setup/platform/terminal_display.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>

#include <algorithm>
#include <cstdio>

#include "setup/platform/cell_text.h"
#include "setup/platform/cp437.h"
#include "setup/platform/ports.h"
#include "setup/platform/screen_fit.h"
#include "setup/platform/terminal_signals.h"

void TerminalDisplay::Open(bool utf8, int rows, int columns, bool canHideCursor) {
  utf8_ = utf8;
  canHideCursor_ = canHideCursor;
  depth_ = ColourDepth::None;
  if (has_colors() && start_color() == OK) {
    // Pair 0, the notice and whatever lies outside the 80x25 grid are in
    // the terminal's own colours.
    use_default_colors();
    if (COLORS >= 16)
      depth_ = ColourDepth::Sixteen;
    else if (COLORS >= 8)
      depth_ = ColourDepth::Eight;
  }
  // Without colours the program must take the monochrome highlight: the
  // emulated ports then answer as a monochrome adapter's would.
  SetMonochromeDisplay(depth_ == ColourDepth::None);
  for (auto& row : pairs_)
    for (auto& p : row) p = 0;
  nextPair_ = 1;
  cursorShown_ = -1;
  Resize(rows, columns);
}

void TerminalDisplay::Resize(int rows, int columns) {
  if (rows != rows_ || columns != columns_) resize_term(rows, columns);
  rows_ = rows;
  columns_ = columns;
  tooSmall_ = rows < kMinimumRows || columns < kScreenColumns;
  Invalidate();
}

void TerminalDisplay::Invalidate() {
  shadowValid_ = false;
  noticeShown_ = false;
  cursorShown_ = -1;
  clearok(curscr, TRUE);
}

short TerminalDisplay::PairFor(int fg, int bg) {
  short& pair = pairs_[fg & 15][bg & 15];
  if (pair == 0 && nextPair_ < COLOR_PAIRS) {
    init_pair(nextPair_, static_cast<short>(fg), static_cast<short>(bg));
    pair = nextPair_++;
  }
  return pair;  // 0 when the terminal ran out of pairs: its default colours
}

void TerminalDisplay::DrawCell(int row, int column, VideoCell cell) {
  const CellStyle style = StyleForAttr(cell.attr, depth_);
  attr_t attrs = A_NORMAL;
  if (style.bold) attrs |= A_BOLD;
  if (style.reverse) attrs |= A_REVERSE;
  const short pair = depth_ == ColourDepth::None ? 0 : PairFor(style.fg, style.bg);
  const uint8_t ch = style.hidden || cell.ch == 0 ? ' ' : cell.ch;
  wchar_t text[2] = {static_cast<wchar_t>(ch), 0};
  if (ch >= 0x80 || ch < 0x20 || ch == 0x7F) {
    const char32_t u = Cp437ToUnicode(ch);
    if (utf8_ || LocaleHasCharacter(u)) {
      text[0] = static_cast<wchar_t>(u);
    } else if (const char acs = Cp437LineDrawing(ch)) {
      // The terminal's line-drawing set (curses falls back to ASCII where
      // the terminal has none).
      text[0] = static_cast<wchar_t>(acs);
      attrs |= A_ALTCHARSET;
    } else {
      text[0] = static_cast<wchar_t>(Cp437Ascii(ch));
    }
  }
  cchar_t cc;
  setcchar(&cc, text, attrs, pair, nullptr);
  mvadd_wch(row, column, &cc);  // the bottom-right cell reports ERR but is drawn
}

void TerminalDisplay::ShowCursor(bool shown) {
  if (cursorShown_ == (shown ? 1 : 0)) return;
  cursorShown_ = shown ? 1 : 0;
  if (!canHideCursor_) return;  // always on, parked when hidden
  curs_set(shown ? 1 : 0);
  // A hidden cursor may stay wherever the last change left it: no cursor
  // move after every refresh.
  leaveok(stdscr, shown ? FALSE : TRUE);
  SetHandoverCursorShown(shown);
}

void TerminalDisplay::PresentNotice() {
  if (!noticeShown_) {
    erase();
    char notice[80];
    std::snprintf(notice, sizeof notice, "Please enlarge the terminal to %dx%d (now %dx%d).",
                  kScreenColumns, kMinimumRows, columns_, rows_);
    attrset(A_NORMAL);
    mvaddstr(0, 0, notice);
    // Below the first line however the terminal wrapped it.
    addstr("\n\nEsc ends setup without saving.");
    ShowCursor(false);
    if (!canHideCursor_) move(0, 0);
    noticeShown_ = true;
  }
  refresh();
}

void TerminalDisplay::Present() {
  if (tooSmall_) {
    PresentNotice();
    return;
  }
  const int firstRow = FirstShownRow(rows_, depth_);
  if (firstRow != firstRow_) {
    firstRow_ = firstRow;
    shadowValid_ = false;
  }
  const int lastRow = std::min(kScreenRows, firstRow_ + rows_) - 1;
  if (!shadowValid_) erase();
  for (int r = firstRow_; r <= lastRow; ++r)
    for (int c = 0; c < kScreenColumns; ++c) {
      const VideoCell cell = VideoCells[r][c];
      VideoCell& old = shadow_[r][c];
      if (shadowValid_ && old.ch == cell.ch && old.attr == cell.attr) continue;
      DrawCell(r - firstRow_, c, cell);
      old = cell;
    }
  shadowValid_ = true;
  const bool shown = VideoCursorRow >= firstRow_ && VideoCursorRow <= lastRow &&
                     VideoCursorColumn >= 0 && VideoCursorColumn < kScreenColumns;
  ShowCursor(shown);
  if (shown)
    move(VideoCursorRow - firstRow_, VideoCursorColumn);
  else if (!canHideCursor_)
    move(lastRow - firstRow_, kScreenColumns - 1);  // one fixed place
  refresh();
}
