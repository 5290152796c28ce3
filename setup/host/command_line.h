// The command line as the DOS program sees it: the host's own options taken
// out, argument 0 the program's DOS path (D:\SETUP.EXE).
#pragma once

void SetDosCommandLine(int argc, char** argv);  // keeps copies
int DosArgCount();
char* DosArg(int index);  // null beyond the count
