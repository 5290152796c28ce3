// A fresh host directory mounted as drive C:, the current drive, for tests
// that read and write files through the DOS services. The drive table starts
// empty but for it, and is emptied again when the object goes away, before
// the directory is removed.
#pragma once

#include "setup/dos/dos_drives.h"
#include "tests/support/temp_dir.h"

class TempDrive : public TempDir {
 public:
  explicit TempDrive(const char* stem = "drive-") : TempDir(stem) {
    ResetDrives();
    MountDrive(2, DriveKind::HardDisk, Path());
    SetCurrentDrive(2);
  }
  ~TempDrive() { ResetDrives(); }
  TempDrive(const TempDrive&) = delete;
  TempDrive& operator=(const TempDrive&) = delete;
};
