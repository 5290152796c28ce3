/*
 * Holds one table of 26 drives and the current drive number. Setters ignore a number outside 0 to
 * 25, and lookups of one give a shared empty drive, so callers need not check first. MountDrive
 * replaces the whole entry, so MarkImageDrive and SetDriveCurrentDir must follow it to last.
 */
#include "setup/dos/dos_drives.h"

#include <array>
#include <filesystem>

#include "setup/base/module_state.h"

namespace {
struct DriveTable {
  std::array<DosDrive, kDosDriveCount> drives{};
  int currentDrive = 2;  // C:
};
DriveTable state;
const DosDrive kNoDrive;

bool InRange(int drive) { return drive >= 0 && drive < kDosDriveCount; }
}  // namespace

const DosDrive& DriveEntry(int drive) { return InRange(drive) ? state.drives[drive] : kNoDrive; }

bool DriveExists(int drive) { return DriveEntry(drive).kind != DriveKind::None; }

void MountDrive(int drive, DriveKind kind, const std::string& hostRoot, bool writeProtected) {
  if (!InRange(drive)) return;
  // Normalizing works on the text alone: "/games/./c/" becomes "/games/c/", then loses its slash
  // below.
  std::string root = std::filesystem::absolute(hostRoot).lexically_normal().string();
  while (root.size() > 1 && root.back() == '/') root.pop_back();
  state.drives[drive] = DosDrive{kind, root, writeProtected, "", false};
}

void MarkImageDrive(int drive) {
  if (InRange(drive)) state.drives[drive].image = true;
}

void SetDriveCurrentDir(int drive, const std::string& dir) {
  if (InRange(drive)) state.drives[drive].currentDir = dir;
}

int CurrentDrive() { return state.currentDrive; }

void SetCurrentDrive(int drive) {
  if (InRange(drive)) state.currentDrive = drive;
}

void ResetDrives() { state = {}; }
const ModuleReset kReset(ResetDrives);
