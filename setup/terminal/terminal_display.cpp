/*
 * Turns the emulated text screen into terminal output. Open fixes the colour depth and encoding
 * that CellFor relies on, so it must come before Present. Present picks the grid rows that fit,
 * converts their cells into picture_ and has the frame writer append the needed bytes to out_,
 * which goes out in one write. What was last put up is remembered between calls, and Resize and
 * Invalidate forget it so that the next Present draws afresh.
 */
#include "setup/terminal/terminal_display.h"

#include <algorithm>
#include <cstdio>
#include <cstring>

#include "setup/pc/cell_text.h"
#include "setup/pc/cp437.h"
#include "setup/pc/ports.h"
#include "setup/terminal/screen_fit.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/terminal/terminal_write.h"

void TerminalDisplay::Open(bool utf8, int rows, int columns) {
  utf8_ = utf8;
  writer_.Open(LoadTerminalCaps());
  const int colours = writer_.Caps().colours;
  // 256 colours count as Sixteen, 8 as Eight, and fewer than 8 as None.
  depth_ = colours >= 16  ? ColourDepth::Sixteen
           : colours >= 8 ? ColourDepth::Eight
                          : ColourDepth::None;
  // Without colours the program must take the monochrome highlight: the
  // emulated ports then answer as a monochrome adapter's would.
  SetMonochromeDisplay(depth_ == ColourDepth::None);
  cursorShown_ = -1;
  rows_ = columns_ = 0;
  Resize(rows, columns);
}

void TerminalDisplay::Resize(int rows, int columns) {
  rows_ = rows;
  columns_ = columns;
  tooSmall_ = rows < kMinimumRows || columns < kScreenColumns;
  // FirstShownRow gives 0 or 1, so -1 makes the next Present see a change and pass the new size to
  // the writer.
  firstRow_ = -1;
  Invalidate();
}

void TerminalDisplay::Invalidate() {
  writer_.Invalidate();
  noticeShown_ = false;
  cursorShown_ = -1;
}

ShownCell TerminalDisplay::CellFor(VideoCell cell) const {
  const CellStyle style = StyleForAttr(cell.attr, depth_);
  ShownCell shown;
  shown.pen.bold = style.bold;
  shown.pen.reverse = style.reverse;
  if (depth_ != ColourDepth::None) {
    shown.pen.fg = static_cast<int8_t>(style.fg);
    shown.pen.bg = static_cast<int8_t>(style.bg);
  }
  const uint8_t ch = style.hidden || cell.ch == 0 ? ' ' : cell.ch;
  if (ch >= 0x20 && ch < 0x7F) {
    shown.text[0] = static_cast<char>(ch);
    return shown;
  }
  std::string text;
  if (utf8_ || LocaleHasCharacter(Cp437ToUnicode(ch))) {
    text = Cp437ToLocaleText(ch, utf8_);
  } else if (const char drawing =
                 writer_.Caps().acs[static_cast<unsigned char>(Cp437LineDrawing(ch))]) {
    // The terminal's line-drawing set (none for the letter 0: not a box
    // character).
    text = drawing;
    shown.pen.acs = true;
  }
  if (text.empty() || text.size() > sizeof shown.text) text = Cp437Ascii(ch);
  std::memcpy(shown.text, text.data(), text.size());
  shown.length = static_cast<uint8_t>(text.size());
  return shown;
}

void TerminalDisplay::PresentNotice() {
  if (noticeShown_) return;
  char notice[80];
  std::snprintf(notice, sizeof notice, "Please enlarge the terminal to %dx%d (now %dx%d).",
                kScreenColumns, kMinimumRows, columns_, rows_);
  out_.clear();
  // The second line below the first however the terminal wrapped it.
  writer_.DrawText({notice, "", "Esc ends setup without saving."}, out_);
  WriteToTerminal(out_);
  SetHandoverCursorShown(false);
  cursorShown_ = 0;
  noticeShown_ = true;
}

void TerminalDisplay::Present() {
  if (tooSmall_) {
    PresentNotice();
    return;
  }
  const int firstRow = FirstShownRow(rows_, depth_);
  const int shownRows = std::min(kScreenRows, rows_);
  // On 24 rows the first row can move between 0 and 1 as the screen's content changes. The picture
  // then has min(24, 25 - 1) = 24 rows, or min(24, 25) = 24.
  if (firstRow != firstRow_) {
    firstRow_ = firstRow;
    writer_.Resize(rows_, columns_, std::min(shownRows, kScreenRows - firstRow), kScreenColumns);
    cursorShown_ = -1;
  }
  const int pictureRows = std::min(shownRows, kScreenRows - firstRow_);
  const int lastRow = firstRow_ + pictureRows - 1;
  picture_.resize(static_cast<std::size_t>(pictureRows) * kScreenColumns);
  for (int r = 0; r < pictureRows; ++r)
    for (int c = 0; c < kScreenColumns; ++c)
      picture_[static_cast<std::size_t>(r) * kScreenColumns + static_cast<std::size_t>(c)] =
          CellFor(VideoCells[firstRow_ + r][c]);
  // The cursor is placed relative to the picture: with firstRow_ 1, grid row 5 is picture row 4,
  // and a cursor on grid row 0 counts as hidden.
  const bool shown = VideoCursorRow >= firstRow_ && VideoCursorRow <= lastRow &&
                     VideoCursorColumn >= 0 && VideoCursorColumn < kScreenColumns;
  out_.clear();
  // Where the cursor cannot be hidden it waits in one fixed place.
  writer_.Draw(picture_, shown ? VideoCursorRow - firstRow_ : -1, VideoCursorColumn,
               pictureRows - 1, kScreenColumns - 1, out_);
  WriteToTerminal(out_);
  // The unknown state, -1, equals neither 0 nor 1, so the handover state is always set again after
  // a reset.
  if (cursorShown_ != (shown ? 1 : 0)) {
    cursorShown_ = shown ? 1 : 0;
    SetHandoverCursorShown(shown);
  }
}
