// Where setup was started from: the directory of argument 0, which the install
// flow reads SETUP.CFG from and the launch batch files start programs from.
#pragma once

// Argument 0 up to and including its last backslash (D:\ or D:\PRODUCT\).
// Without a backslash the program was found in the current directory of its
// drive (the drive it names, else the current one): that directory, in full,
// with a trailing backslash. 1 when the text fits in size bytes with its NUL,
// 0 when it does not or the drive is not there (out is then empty).
int ProgramDirectory(char* out, int size);

// SourceDir = ProgramDirectory; 0 when it does not fit in kSourceDirMax
// characters (SourceDir is then empty).
int SetSourceDir();
