// The two drives a run from the product's medium sees: the medium as the
// CD-ROM drive D: and a work directory as the hard disk C:, the current
// drive. Both directories are emptied first.
#pragma once

#include "setup/dos/dos_drives.h"
#include "tests/support/temp_dir.h"

namespace testsupport {

inline void MountMediumAndWork(const TempDir& medium, const TempDir& work) {
  medium.Clear();
  work.Clear();
  ResetDrives();
  MountDrive(3, DriveKind::CdRom, medium.Path());
  MountDrive(2, DriveKind::HardDisk, work.Path());
  SetCurrentDrive(2);
}

}  // namespace testsupport
