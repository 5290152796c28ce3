// Whether a drive takes no writes at all: a CD-ROM, or a floppy with its
// write-protect tab set. setup saves its files into the current directory, so
// it cannot be started on such a drive.
#pragma once

bool DriveReadOnly(int drive);  // 0 for A
