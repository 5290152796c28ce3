// The drive table: which DOS drive letters exist, the host directory each one
// stands for (as a DOS emulator's mount command maps them), and the state DOS
// keeps per drive: the current directory, and the current drive.
#pragma once

#include <cstdint>
#include <string>

constexpr int kDosDriveCount = 26;  // A to Z
// DOS keeps a current directory of at most 64 bytes with its NUL, without the
// drive and the leading backslash.
constexpr int kDosCurrentDirMax = 63;

enum class DriveKind { None, HardDisk, CdRom, Floppy };

struct DosDrive {
  DriveKind kind = DriveKind::None;
  std::string hostRoot;         // absolute host directory, no trailing slash
  bool writeProtected = false;  // the floppy's write-protect tab
  std::string currentDir;       // upper case, no leading backslash; "" is the root
  bool image = false;           // hostRoot is a disc image file (image_drive.h)
};

// Drive 0 is A. Out-of-range drives read as a drive of kind None.
const DosDrive& DriveEntry(int drive);
bool DriveExists(int drive);

// Maps a drive letter to a host directory (made absolute, not checked and not
// created here). The current directory of the drive becomes its root.
void MountDrive(int drive, DriveKind kind, const std::string& hostRoot,
                bool writeProtected = false);
// The mapped drive's hostRoot is a disc image, not a folder: for
// MountImageDrive, which keeps the image itself.
void MarkImageDrive(int drive);
// The directory is stored as given: callers pass a canonical DOS path.
void SetDriveCurrentDir(int drive, const std::string& dir);

int CurrentDrive();  // 0 for A
void SetCurrentDrive(int drive);

// No drives, drive C current (as DOS starts on a hard disk).
void ResetDrives();
