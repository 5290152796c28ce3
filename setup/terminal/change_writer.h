// The second half of writing a frame: the bytes that bring the changed cells
// of a picture onto the terminal, from its capabilities alone.
#pragma once

#include <string>
#include <vector>

#include "setup/terminal/changed_runs.h"
#include "setup/terminal/shown_cell.h"
#include "setup/terminal/terminal_caps.h"

// Appends to out what makes the terminal show the cells of picture that
// changes name, in their order, and records them in terminal: a run of
// blanks is erased (el, ech) where that is shorter and leaves the cells as
// the picture has them, the other cells are written after the cheapest move
// and the attributes that differ. The bottom-right cell of a terminal that
// wraps as soon as its last column is written is left as it is (it would
// scroll the screen).
void WriteChanges(const TerminalCaps& caps, const std::vector<ShownCell>& picture,
                  const std::vector<ChangedRun>& changes, ShownTerminal& terminal,
                  std::string& out);
