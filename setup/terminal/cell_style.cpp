#include "setup/terminal/cell_style.h"

namespace {
// PC colour order is blue, green, red in the low bits; curses has red first.
constexpr int kPcToCurses[8] = {0, 4, 2, 6, 1, 5, 3, 7};
}  // namespace

int CursesColour(int pcColour) { return kPcToCurses[pcColour & 7] + (pcColour & 8); }

CellStyle StyleForAttr(uint8_t attr, ColourDepth depth) {
  const int fg = attr & 0x0F;
  const int bg = attr >> 4;
  switch (depth) {
    case ColourDepth::Sixteen:
      return {CursesColour(fg), CursesColour(bg), false, false, false};
    case ColourDepth::Eight:
      return {CursesColour(fg & 7), CursesColour(bg & 7), (fg & 8) != 0, false, false};
    case ColourDepth::None:
      break;
  }
  const bool reverse = (bg & 7) == 7;
  return {-1, -1, (fg & 8) != 0, reverse, fg == (bg & 7)};
}
