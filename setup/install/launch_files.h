// What the user starts from the hard disk: batch files in the destination
// that make it current and start a program from the medium, and the location
// file that names the medium's drive root.
#pragma once

#include <cstdint>

// The location file exeName.LOC, SETUP.BAT, then one batch file per AddBatchs
// entry, into the current directory. A batch file that cannot be written
// stops the rest and is reported through ReportInstallError. A location file
// that cannot be written stops nothing and shows nothing on the screen: a
// line on standard error names it and says why.
void WriteLaunchFiles();

// STEM.BAT in the current directory: ECHO OFF, CLS, the destination's drive,
// cd to the destination, then SourceDir and stem (no line end after the
// last line). 0 when the whole text was written; 1 otherwise, and nothing of
// a half-written file is left.
int WriteBatchFile(const char* stem);

// STEM.LOC in the current directory: the first three characters of SourceDir
// followed by a backslash, cut to 3 bytes (D:\). 0 when written, else 1.
int WriteLocationFile(const char* stem);

// A name DOS takes as it stands for the stem of a file in the current
// directory: 1 to 8 characters, none that DOS refuses in a name, no
// extension, no drive or directory, and no device name.
bool IsPlainDosStem(const char* stem);

// A name DOS keeps for a device, in any case (CON, PRN, AUX, NUL, COM1 to
// COM9, LPT1 to LPT9, CLOCK$): with any extension it opens the device, never
// a file.
bool IsDosDeviceName(const char* stem);
