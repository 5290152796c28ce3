// How a PC text attribute is shown on a terminal with 16, 8 or no colours.
#pragma once

#include <cstdint>

enum class ColourDepth { None, Eight, Sixteen };

// Colours are curses colour numbers (0 black, 1 red, 2 green, 3 yellow,
// 4 blue, 5 magenta, 6 cyan, 7 white; 8-15 their bright forms); -1 on a
// terminal without colours.
struct CellStyle {
  int fg;
  int bg;
  bool bold;
  bool reverse;
  bool hidden;  // foreground equals background: draw a blank
};

// The PC bright-background bit is never shown as blinking. On a terminal of
// 16 colours it is the bright background; on one of 8 it falls back to the
// dim colour, and a bright foreground becomes bold. Without colours, a light
// grey background (the status line and the monochrome highlight, 0x70) is
// reverse video and everything else is plain; bright foregrounds are bold.
CellStyle StyleForAttr(uint8_t attr, ColourDepth depth);

// The curses colour of a PC colour number (0-15).
int CursesColour(int pcColour);
