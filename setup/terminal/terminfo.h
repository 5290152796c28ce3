// The few terminfo look-ups the terminal code needs, kept apart because
// <term.h> defines macros for every capability name.
#pragma once

#include <string>

// Loads the description of $TERM without writing anything; on failure *why
// says what is wrong. A terminal that cannot address the cursor (no cup, or a
// hard-copy one) is refused too.
bool TerminfoCheck(std::string* why);
// A string capability of the current terminal, or null when it has none.
const char* TerminfoString(const char* name);
// A capability's bytes as written straight to the terminal: the padding
// delays ("$<5>"), which only tputs understands, are left out; no terminal
// this runs on needs them.
std::string WithoutPadding(const char* capability);
// The cursor_address sequence for a position, or "" when there is none.
std::string TerminfoGoto(int row, int column);
