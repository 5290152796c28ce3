// Which rows of the 25-row grid a terminal of fewer rows shows.
#pragma once

#include "setup/terminal/cell_style.h"

// The grid row shown on the terminal's top row. A terminal of 25 rows or more
// shows the grid from row 0. One of 24 leaves out row 0 while it holds only
// blanks of one colour (every screen of the program but the start-up banner)
// and shows rows 0-23 otherwise (the banner, which has nothing on row 24).
// The colour of a blank is what shows of it on a terminal of depth colours.
int FirstShownRow(int terminalRows, ColourDepth depth);
