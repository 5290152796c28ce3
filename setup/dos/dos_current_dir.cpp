// The current drive and each drive's current directory, as DOS keeps them.
#include <cstdio>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"

int DosChangeDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, false, [&] {
    ResolvedPath at;
    const int result = AsPathError(Resolve(path, 0, &at, &drive));
    if (result != kDosOk) return result;
    if (!at.host.found || !at.host.isDirectory) return kDosPathNotFound;
    // The length excludes the drive and leading backslash: 63 characters pass, 64 are refused. A
    // directory accepted here therefore fits DosGetCurrentDir's 64-byte copy uncut.
    if (at.name.path.size() > static_cast<size_t>(kDosCurrentDirMax)) return kDosPathNotFound;
    SetDriveCurrentDir(at.name.drive, at.name.path);
    return kDosOk;
  });
}

int DosGetCurrentDir(int drive, char* buffer) {
  const int number = DriveNumber(drive);
  if (!DriveExists(number)) return kDosInvalidDrive;
  std::snprintf(buffer, kDosCurrentDirMax + 1, "%s", DriveEntry(number).currentDir.c_str());
  return kDosOk;
}

int DosGetCurrentDrive() { return CurrentDrive(); }

// An unknown drive leaves the current one unchanged, yet the answer is still 26. A caller learns
// whether the switch took place by asking DosGetCurrentDrive afterwards.
int DosSelectDrive(int drive) {
  if (DriveExists(drive)) SetCurrentDrive(drive);
  return kDosDriveCount;  // LASTDRIVE=Z
}
