/*
 * Offers drive letters and full directory texts over the numbered DOS calls, some of which count A
 * as 0 and others as 1.
 */
#include "setup/dos/dos_services.h"

#include "setup/dos/dos_files.h"

uint32_t DiskFreeBytes(char letter) {
  const auto c = static_cast<unsigned char>(letter);
  // Both 'C' (0x43 - 0x40) and 'c' (0x63 - 0x60) give 3.
  const int drive = c >= 0x61 ? c - 0x60 : c - 0x40;
  uint16_t sectorsPerCluster = 0;
  uint16_t bytesPerSector = 0;
  uint16_t available = 0;
  uint16_t total = 0;
  DosDiskFree(drive, &sectorsPerCluster, &bytesPerSector, &available, &total);
  if (sectorsPerCluster == 0xFFFF) return 0xFFFF;
  // The cluster size is formed in 16 bits, as DOS keeps it below 64 KB.
  const auto clusterSize = static_cast<uint16_t>(sectorsPerCluster * bytesPerSector);
  // Widened before multiplying: 32768 bytes times 65535 clusters is 2147450880.
  return static_cast<uint32_t>(clusterSize) * available;
}

char GetCurrentDrive() { return static_cast<char>('A' + DosGetCurrentDrive()); }

int GetCurrentDir(char* buffer) {
  buffer[0] = GetCurrentDrive();
  buffer[1] = ':';
  buffer[2] = '\\';
  return DosGetCurrentDir(0, buffer + 3);
}

int SelectDrive(char letter) {
  const int drive = (static_cast<unsigned char>(letter) & ~0x20) - 'A';
  DosSelectDrive(drive);
  // DosSelectDrive returns the number of drive letters, not an error, so success shows only by
  // asking for the current drive.
  return DosGetCurrentDrive() == drive ? kDosOk : kDosInvalidDrive;
}

int ChangeDir(const char* path) {
  const int result = DosChangeDir(path);
  if (result == kDosOk) return path[0] && path[1] == ':' ? SelectDrive(path[0]) : kDosOk;
  if (path[0] && path[1] == ':' && path[2] == 0) return SelectDrive(path[0]);
  return result;
}
