// Attribute changes: the bytes that take the terminal from one pen to
// another.
#pragma once

#include <string>

#include "setup/terminal/shown_cell.h"
#include "setup/terminal/terminal_caps.h"

// Appends what sets pen on the terminal (nothing when it is set already; all
// off first when the terminal's pen is not known).
void SetPen(const TerminalCaps& caps, ShownTerminal& terminal, const Pen& pen, std::string& out);
