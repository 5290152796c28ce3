/*
 * Keeps a record of what the terminal shows and writes only the differences from it. Open supplies
 * the capabilities and Resize the sizes; both leave the record invalid, so the next Draw clears
 * the screen before it compares. The record changes as bytes are appended, so out must reach the
 * terminal complete and in order.
 */
#include "setup/terminal/frame_writer.h"

#include "setup/terminal/change_writer.h"
#include "setup/terminal/changed_runs.h"
#include "setup/terminal/cursor_move.h"
#include "setup/terminal/pen_change.h"

namespace {

// A cell that matches nothing a picture holds: drawn again whatever it is.
ShownCell Unknown() {
  ShownCell cell;
  cell.length = 0;
  return cell;
}

}  // namespace

void FrameWriter::Open(const TerminalCaps& caps) {
  caps_ = caps;
  Invalidate();
}

void FrameWriter::Resize(int rows, int columns, int pictureRows, int pictureColumns) {
  terminal_.rows = rows;
  terminal_.columns = columns;
  terminal_.pictureRows = pictureRows;
  terminal_.pictureColumns = pictureColumns;
  terminal_.cells.assign(
      static_cast<std::size_t>(pictureRows) * static_cast<std::size_t>(pictureColumns),
      ShownCell{});
  valid_ = false;
}

void FrameWriter::Invalidate() {
  valid_ = false;
  terminal_.penKnown = false;
  terminal_.cursorRow = terminal_.cursorColumn = -1;
  // Equals neither 0 nor 1, so the next ShowCursor cannot return early.
  cursorShown_ = -1;
}

void FrameWriter::ShowCursor(bool shown, std::string& out) {
  if (cursorShown_ == (shown ? 1 : 0)) return;
  out += shown ? caps_.cnorm : caps_.civis;
  cursorShown_ = shown ? 1 : 0;
}

void FrameWriter::Clear(std::string& out) {
  // The default pen comes first because a terminal with bce clears to the current background.
  SetPen(caps_, terminal_, Pen{}, out);
  if (caps_.clear.empty()) {
    terminal_.cells.assign(terminal_.cells.size(), Unknown());
    terminal_.cursorRow = terminal_.cursorColumn = -1;
    return;
  }
  out += caps_.clear;
  terminal_.cells.assign(terminal_.cells.size(), ShownCell{});
  terminal_.cursorRow = terminal_.cursorColumn = 0;
}

void FrameWriter::Draw(const std::vector<ShownCell>& picture, int cursorRow, int cursorColumn,
                       int parkRow, int parkColumn, std::string& out) {
  if (picture.size() != terminal_.cells.size()) return;
  const bool hide = cursorRow < 0 && !caps_.civis.empty();
  if (hide) ShowCursor(false, out);
  if (!valid_) {
    // Clear also resets the recorded cells, so it has to come before ChangedRuns compares them.
    Clear(out);
    valid_ = true;
  }
  WriteChanges(caps_, picture, ChangedRuns(terminal_.cells, picture, terminal_.pictureColumns),
               terminal_, out);
  if (cursorRow >= 0) {
    MoveCursor(caps_, picture, terminal_, cursorRow, cursorColumn, out);
    ShowCursor(true, out);
  } else if (!hide && parkRow >= 0) {
    MoveCursor(caps_, picture, terminal_, parkRow, parkColumn, out);
  }
}

void FrameWriter::DrawText(const std::vector<std::string>& lines, std::string& out) {
  if (!caps_.civis.empty()) ShowCursor(false, out);
  Clear(out);
  // Clear leaves the cursor row at 0 after a clear sequence and at -1 without one; only the second
  // case needs cup.
  if (terminal_.cursorRow != 0) out += CapWith(caps_.cup, 0, 0);
  for (std::size_t i = 0; i < lines.size(); ++i) {
    if (i > 0) out += "\r\n";
    out += lines[i];
  }
  if (caps_.civis.empty()) out += CapWith(caps_.cup, 0, 0);
  // The text is not recorded in the cells, so the next Draw must not compare against them.
  valid_ = false;
  terminal_.cursorRow = terminal_.cursorColumn = -1;
}
