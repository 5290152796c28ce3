// The emulator profile of the installed product: written at the end of every
// completed install and again at every later save in its destination, from
// the saved selections, the drivers in the destination and the drives setup
// used; and the closing lines that say where the product is and how to start
// it, once the terminal is given back.
#pragma once

// After a completed install, the destination current: writes the profile
// (ProfilePath), replacing the one of an earlier install, and has the closing
// lines printed at the end. A profile that cannot be written is told on
// standard error; the install stands.
void WriteProfileAfterInstall();

// After the selections are saved: when the profile exists and its destination
// is the current directory, writes it again from what was saved.
void WriteProfileAtSave();

// The closing lines on standard output, when a profile was written in this
// run: the product and where it is installed, the command that starts it, and
// one line for each setting the emulator cannot give. The end of the program
// calls it, after everything else it writes.
void PrintClosingLines();
