// setup --check: the faults an author can make on a medium, found without a
// terminal and without writing anything, by the program's own readers.
#pragma once

#include <cstdio>

// After ApplyHostOptions gave Check: reads the medium (the folder of argument
// 0) and PRINTER.LST, writes one problem a line and a count line to out.
// 0 when nothing was found, 1 when something was, 2 when the medium cannot be
// read (no SETUP.CFG there, or it cannot be opened), said on standard error.
int CheckMedium(std::FILE* out);
