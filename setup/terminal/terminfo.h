// The terminfo look-ups of the terminal code, kept apart because <term.h>
// defines macros for every capability name. This is the only file that
// includes it.
#pragma once

#include <string>

// Loads the description of $TERM without writing anything; on failure *why
// says what is wrong. A terminal that cannot address the cursor (no cup, or a
// hard-copy one) is refused too. Nothing stays loaded.
// *lineOnly, when not null, tells that refusal apart: the type is known and
// its description says it cannot move the cursor.
bool TerminfoCheck(std::string* why, bool* lineOnly = nullptr);
// Loads the description of $TERM for the rest of the run, for the terminal on
// fd; false when there is none. Writes nothing and changes no mode.
bool TerminfoLoad(int fd);
// A string capability of the current terminal, or null when it has none.
const char* TerminfoString(const char* name);
// A numeric capability, or -1 when the terminal has none.
int TerminfoNumber(const char* name);
// Whether the terminal has a boolean capability.
bool TerminfoFlag(const char* name);
// A capability's bytes as written straight to the terminal: the padding
// delays ("$<5>"), which only tputs understands, are left out; no terminal
// this runs on needs them.
std::string WithoutPadding(const char* capability);
// A parameterised capability with its numbers filled in ("" for a missing
// one or one that cannot be filled in).
std::string TerminfoFormat(const std::string& capability, int a);
std::string TerminfoFormat(const std::string& capability, int a, int b);
// The cursor_address sequence for a position, or "" when there is none.
std::string TerminfoGoto(int row, int column);
