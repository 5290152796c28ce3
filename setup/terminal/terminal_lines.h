// A terminal that only takes lines: the one the full screen refuses for its
// type, which the line interface serves instead.
#pragma once

#include <string>

// Standard input and output are a terminal, but $TERM is unset, unknown or
// names one that cannot move the cursor (dumb, hard-copy); *why says which.
// Writes nothing.
bool TerminalTakesLinesOnly(std::string* why);
