// Moving the cursor the cheapest way the terminal allows.
#pragma once

#include <string>
#include <vector>

#include "setup/terminal/shown_cell.h"
#include "setup/terminal/terminal_caps.h"

// Appends the shortest move of the cursor to (row, column) among cup, hpa,
// vpa, cuf, cr, cr and cud1, and writing again the cells in between when
// the terminal shows them already as picture has them, in the pen set. A
// terminal without msgr has its bold and reverse turned off first.
void MoveCursor(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                ShownTerminal& terminal, int row, int column, std::string& out);
