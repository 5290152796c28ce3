#include "setup/terminal/screen_fit.h"

#include "setup/pc/video.h"

namespace {
bool Blank(VideoCell cell) { return cell.ch == ' ' || cell.ch == 0 || cell.ch == 0xFF; }

// What a blank shows: its background, or its foreground in reverse video.
int BlankLook(VideoCell cell, ColourDepth depth) {
  const CellStyle style = StyleForAttr(cell.attr, depth);
  return style.reverse ? 0x100 + style.fg : style.bg;
}
}  // namespace

int FirstShownRow(int terminalRows, ColourDepth depth) {
  if (terminalRows >= kScreenRows) return 0;
  const int look = BlankLook(VideoCells[0][0], depth);
  for (const VideoCell cell : VideoCells[0])
    if (!Blank(cell) || BlankLook(cell, depth) != look) return 0;
  return 1;
}
