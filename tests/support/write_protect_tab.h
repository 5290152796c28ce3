// A floppy's write-protect tab moved while setup runs, as a user moves it
// between a critical error and the retry: the drive stays mapped where it
// was, with its current directory.
#pragma once

#include "setup/dos/dos_drives.h"

namespace testsupport {

inline void SetWriteProtect(int drive, bool writeProtected) {
  const DosDrive was = DriveEntry(drive);
  MountDrive(drive, was.kind, was.hostRoot, writeProtected);
  SetDriveCurrentDir(drive, was.currentDir);
  if (was.image) MarkImageDrive(drive);
}

}  // namespace testsupport
