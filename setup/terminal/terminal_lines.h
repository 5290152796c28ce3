// A terminal that only takes lines: the one the full screen refuses for its
// type, which the line interface serves instead.
#pragma once

#include <string>

// Standard input and output are a terminal, but $TERM is unset, unknown or
// names one that cannot move the cursor (dumb, hard-copy); or either of them
// is not a terminal (a pipe, a file) and $TERM names one that cannot move the
// cursor, which asks for lines whatever is on the other end. *why says
// which. Writes nothing.
bool TerminalTakesLinesOnly(std::string* why);
