// Free disk space (function 36h) of a mapped drive, in the units DOS counts.
#include <sys/statvfs.h>

#include <algorithm>

#include "setup/base/module_state.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"
#include "setup/dos/image_drive.h"

namespace {
bool DefaultFreeSpace(int rootFd, uint64_t* freeBytes, uint64_t* totalBytes) {
  struct statvfs vfs;
  if (fstatvfs(rootFd, &vfs) != 0) return false;
  *freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  *totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return true;
}
FreeSpaceProbe freeSpaceProbe = DefaultFreeSpace;
const ModuleReset kReset([] { freeSpaceProbe = DefaultFreeSpace; });

uint16_t Clusters(uint64_t bytes, uint64_t clusterSize) {
  return static_cast<uint16_t>(std::min<uint64_t>(bytes / clusterSize, 65535));
}
}  // namespace

void DosDiskFree(int drive, uint16_t* sectorsPerCluster, uint16_t* bytesPerSector,
                 uint16_t* availableClusters, uint16_t* totalClusters) {
  const int number = DriveNumber(drive);
  *sectorsPerCluster = 0xFFFF;
  *bytesPerSector = 0;
  *availableClusters = 0;
  *totalClusters = 0;
  if (!DriveExists(number)) return;
  uint64_t freeBytes = 0;
  uint64_t totalBytes = 0;
  const int result = Attempt(&number, false, [&] {
    if (DriveEntry(number).image) {
      totalBytes = ImageBytes(number);
      return kDosOk;
    }
    HostRoot root;
    if (OpenDriveRoot(number, &root) != HostResult::Ok) return Critical(kCritNotReady);
    if (!freeSpaceProbe(root.fd.Get(), &freeBytes, &totalBytes)) {
      return Critical(kCritGeneralFailure);
    }
    return kDosOk;
  });
  if (result != kDosOk) return;
  // DOS counts in 16 bits: at most 65535 clusters of at most 64 sectors of
  // 512 bytes. The cluster size grows with the disk, as FAT's does; larger
  // disks show 65535 clusters of 32 KB, just under 2 GB.
  uint16_t sectors = 1;
  while (sectors < 64 && totalBytes / (512u * sectors) > 65535)
    sectors = static_cast<uint16_t>(sectors * 2);
  const uint64_t cluster = 512u * sectors;
  if (DriveEntry(number).kind == DriveKind::CdRom) freeBytes = 0;
  *sectorsPerCluster = sectors;
  *bytesPerSector = 512;
  *availableClusters = Clusters(freeBytes, cluster);
  *totalClusters = Clusters(totalBytes, cluster);
}

void SetFreeSpaceProbe(FreeSpaceProbe probe) { freeSpaceProbe = probe ? probe : DefaultFreeSpace; }
