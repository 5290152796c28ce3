// Moving the cursor the cheapest way the terminal allows.
#pragma once

#include <string>
#include <vector>

#include "setup/terminal/shown_cell.h"
#include "setup/terminal/terminal_caps.h"

// Appends the shortest move of the cursor to (row, column): cup, or home, or
// a move along the column (vpa, cud, cuu, or cud1 or cuu1 repeated) joined
// to one along the row (hpa, cuf, cub, cuf1 or cub1 repeated, cr, cr and a
// move to the right, or writing again the cells in between when the terminal
// shows them already as picture has them, in the pen set). cud1 is taken as
// a move down alone: the session turns off the CR that the kernel would add
// to a line feed. A terminal without msgr has its bold and reverse turned
// off first.
void MoveCursor(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                ShownTerminal& terminal, int row, int column, std::string& out);
