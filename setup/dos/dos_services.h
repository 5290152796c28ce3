// Where the program is: free space of a drive, the current drive and
// directory, and changing them. Drives are named by letter (either case);
// a directory text is "C:\PATH" as GetCurrentDir makes it and ChangeDir takes
// it back, drive included.
#pragma once

#include <cstdint>

// Free bytes on the drive; 65535 when the drive is not valid.
uint32_t DiskFreeBytes(char letter);
// The current drive as an upper-case letter.
char GetCurrentDrive();
// Drive, colon, backslash and the current directory; buffer of 67 bytes or more.
// 0, or the DOS error code.
int GetCurrentDir(char* buffer);
// 0 when the drive is now current, else 15.
int SelectDrive(char letter);
// Changes the directory of the drive the path names; a path with a drive also
// makes that drive current, and a bare drive ("D:") only selects it.
int ChangeDir(const char* path);
