/*
 * Judges by the drive table alone, whereas WriteCheck also tests a floppy's host directory.
 */
#include "setup/dos/drive_read_only.h"

#include "setup/dos/dos_drives.h"

bool DriveReadOnly(int drive) {
  const DosDrive& d = DriveEntry(drive);
  return d.kind == DriveKind::CdRom || (d.kind == DriveKind::Floppy && d.writeProtected);
}
