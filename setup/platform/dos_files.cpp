#include "setup/platform/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <sys/statvfs.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>
#include <vector>

#include "setup/platform/critical_error.h"
#include "setup/platform/dos_drives.h"
#include "setup/platform/dos_path.h"

namespace {

// Critical error codes, as DOS passes them to the handler.
constexpr int kCritWriteProtect = 0;
constexpr int kCritNotReady = 2;
constexpr int kCritWriteFault = 0x0A;
constexpr int kCritReadFault = 0x0B;
constexpr int kCritGeneralFailure = 0x0C;

// Results at or above this are a critical error still to be raised.
constexpr int kCritical = 0x100;
int Critical(int code) { return kCritical + code; }

// Device flags for a disk: retry and fail allowed; bit 0 for a write.
int DiskFlags(bool write) { return 0x18 | (write ? 1 : 0); }

// Runs op until it succeeds, fails with a plain DOS error, or meets a
// critical error the routine does not answer with retry. drive is where op
// leaves the drive it worked on.
template <class Op>
int Attempt(const int* drive, bool write, Op op) {
  for (;;) {
    const int result = op();
    if (result < kCritical) return result;
    const int code = result - kCritical;
    if (RaiseCriticalError(*drive, DiskFlags(write), code) != 1) return 19 + code;
  }
}

struct OpenFile {
  int fd = -1;
  int drive = 0;
  int mode = kDosRead;
  bool writable = false;  // the host file took write access
};
std::array<OpenFile, kDosHandleCount> files;

bool DefaultFreeSpace(const char* hostDir, uint64_t* freeBytes, uint64_t* totalBytes) {
  struct statvfs vfs;
  if (statvfs(hostDir, &vfs) != 0) return false;
  *freeBytes = static_cast<uint64_t>(vfs.f_bavail) * vfs.f_frsize;
  *totalBytes = static_cast<uint64_t>(vfs.f_blocks) * vfs.f_frsize;
  return true;
}
FreeSpaceProbe freeSpaceProbe = DefaultFreeSpace;

OpenFile* FileOf(uint16_t handle) {
  if (handle < kDosFirstFileHandle || handle >= kDosHandleCount) return nullptr;
  OpenFile* file = &files[handle];
  return file->fd >= 0 ? file : nullptr;
}

int FreeHandle() {
  for (int h = kDosFirstFileHandle; h < kDosHandleCount; ++h) {
    if (files[h].fd < 0) return h;
  }
  return -1;
}

// A host errno as DOS would report it on that drive; ioCode is the critical
// error for a failing disk.
int FromErrno(int err, int drive, int ioCode) {
  switch (err) {
    case ENOENT: return kDosFileNotFound;
    case ENOTDIR: case ENAMETOOLONG: case ELOOP: return kDosPathNotFound;
    case EMFILE: case ENFILE: return kDosTooManyFiles;
    case EROFS:
      if (DriveEntry(drive).kind == DriveKind::Floppy) return Critical(kCritWriteProtect);
      return kDosAccessDenied;
    case EACCES: case EPERM: case EEXIST: case EISDIR: case ENOTEMPTY: case EBUSY:
    case ENOSPC: case EDQUOT: case ETXTBSY:
      return kDosAccessDenied;
    default: return Critical(ioCode);
  }
}

int FromHostResult(HostResult result) {
  switch (result) {
    case HostResult::Ok: return kDosOk;
    case HostResult::PathNotFound: return kDosPathNotFound;
    case HostResult::AccessDenied: return kDosAccessDenied;
    case HostResult::NotReady: return Critical(kCritNotReady);
    case HostResult::IoError: break;
  }
  return Critical(kCritGeneralFailure);
}

int Resolve(const char* path, int flags, DosName* name, HostName* host, int* drive) {
  const int made = DosMakeName(path, name, flags);
  if (made != kDosOk) return made;
  *drive = name->drive;
  return FromHostResult(MapToHost(*name, host));
}

// Directory services report a bad last component as a bad path.
int AsPathError(int result) { return result == kDosFileNotFound ? kDosPathNotFound : result; }

// May the drive be written? A CD-ROM refuses as the CD-ROM extensions do,
// with access denied; a floppy with its tab set (or a read-only host
// directory) is a write-protected disk, a critical error.
int WriteCheck(int drive) {
  const DosDrive& d = DriveEntry(drive);
  if (d.kind == DriveKind::CdRom) return kDosAccessDenied;
  if (d.kind == DriveKind::Floppy && (d.writeProtected || access(d.hostRoot.c_str(), W_OK) != 0)) {
    return Critical(kCritWriteProtect);
  }
  return kDosOk;
}

enum class OpenKind { Existing, Create, CreateOrKeep };

// Opens the host file behind a DOS path. access is O_RDONLY, O_WRONLY or
// O_RDWR (with O_APPEND for streams); Create truncates an existing file,
// CreateOrKeep keeps its contents. *writable tells whether the host file took
// write access.
int OpenHost(const char* path, int access, OpenKind kind, int* drive, int* fd, bool* writable) {
  DosName name;
  HostName host;
  int result = Resolve(path, 0, &name, &host, drive);
  if (result != kDosOk) return result;
  if (host.isDirectory) return kDosAccessDenied;
  const int accessMode = access & O_ACCMODE;
  if (kind == OpenKind::Existing) {
    if (!host.found) return kDosFileNotFound;
    // DOS opens a file read/write on a medium it cannot write (a CD-ROM, a
    // write-protected floppy) just fine, as programs do to read their own
    // files; only a write fails. Write-only access a CD-ROM refuses.
    if (accessMode == O_WRONLY && DriveEntry(*drive).kind == DriveKind::CdRom) {
      return kDosAccessDenied;
    }
    if (accessMode == O_RDWR && DriveEntry(*drive).kind == DriveKind::CdRom) {
      access = (access & ~O_ACCMODE) | O_RDONLY;
    }
  } else {
    result = WriteCheck(*drive);
    if (result != kDosOk) return result;
  }
  int flags = access | O_CLOEXEC;
  if (kind == OpenKind::Create) flags |= O_TRUNC;
  // A new name is made in upper case, never through a link that was left
  // out of the listing because it leads off the drive.
  if (!host.found) flags |= O_CREAT | O_EXCL | O_NOFOLLOW;
  *fd = open(host.hostPath.c_str(), flags, 0666);
  if (*fd < 0 && kind == OpenKind::Existing && accessMode == O_RDWR &&
      (errno == EACCES || errno == EROFS || errno == EPERM)) {
    *fd = open(host.hostPath.c_str(), (flags & ~O_ACCMODE) | O_RDONLY);
  }
  if (*fd < 0) return FromErrno(errno, *drive, kCritGeneralFailure);
  *writable = (fcntl(*fd, F_GETFL) & O_ACCMODE) != O_RDONLY;
  return kDosOk;
}

int DriveNumber(int drive) { return drive == 0 ? CurrentDrive() : drive - 1; }

int Clusters(uint64_t bytes, uint64_t clusterSize) {
  return static_cast<int>(std::min<uint64_t>(bytes / clusterSize, 65535));
}

}  // namespace

int DosOpen(const char* path, int mode, uint16_t* handle) {
  // Bits 0 to 2 are the access; the sharing bits above them are not kept.
  const int accessMode = mode & 7;
  if (accessMode > kDosReadWrite) return kDosInvalidAccess;
  const int access = accessMode == kDosRead ? O_RDONLY : accessMode == kDosWrite ? O_WRONLY : O_RDWR;
  int drive = 0;
  int fd = -1;
  bool writable = false;
  const int result = Attempt(&drive, false, [&] {
    if (FreeHandle() < 0) return kDosTooManyFiles;
    return OpenHost(path, access, OpenKind::Existing, &drive, &fd, &writable);
  });
  if (result != kDosOk) return result;
  const int h = FreeHandle();
  files[h] = OpenFile{fd, drive, accessMode, writable};
  *handle = static_cast<uint16_t>(h);
  return kDosOk;
}

int DosCreate(const char* path, uint16_t* handle) {
  int drive = 0;
  int fd = -1;
  bool writable = false;
  const int result = Attempt(&drive, true, [&] {
    if (FreeHandle() < 0) return kDosTooManyFiles;
    return OpenHost(path, O_RDWR, OpenKind::Create, &drive, &fd, &writable);
  });
  if (result != kDosOk) return result;
  const int h = FreeHandle();
  files[h] = OpenFile{fd, drive, kDosReadWrite, writable};
  *handle = static_cast<uint16_t>(h);
  return kDosOk;
}

int DosClose(uint16_t handle) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  close(file->fd);
  *file = OpenFile{};
  return kDosOk;
}

int DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* read) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  if (file->mode == kDosWrite) return kDosAccessDenied;
  *read = 0;
  return Attempt(&file->drive, false, [&] {
    ssize_t got;
    do {
      got = ::read(file->fd, buffer, count);
    } while (got < 0 && errno == EINTR);
    if (got < 0) return FromErrno(errno, file->drive, kCritReadFault);
    *read = static_cast<uint16_t>(got);
    return kDosOk;
  });
}

int DosWrite(uint16_t handle, const void* buffer, uint16_t count, uint16_t* written) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  if (file->mode == kDosRead) return kDosAccessDenied;
  *written = 0;
  const auto* bytes = static_cast<const char*>(buffer);
  uint16_t done = 0;
  return Attempt(&file->drive, true, [&] {
    const int check = WriteCheck(file->drive);
    if (check != kDosOk) return check;
    if (!file->writable) return kDosAccessDenied;
    if (count == 0) {
      // DOS truncates (or extends) the file at the pointer on a write of 0 bytes.
      const off_t at = lseek(file->fd, 0, SEEK_CUR);
      if (at < 0 || ftruncate(file->fd, at) != 0) {
        return FromErrno(errno, file->drive, kCritWriteFault);
      }
      return kDosOk;
    }
    while (done < count) {
      const ssize_t put = ::write(file->fd, bytes + done, count - done);
      if (put < 0 && errno == EINTR) continue;
      // A full disk is no error to DOS: the count written is short.
      if (put < 0 && (errno == ENOSPC || errno == EDQUOT || errno == EFBIG)) break;
      if (put < 0) return FromErrno(errno, file->drive, kCritWriteFault);
      done = static_cast<uint16_t>(done + put);
      *written = done;
    }
    return kDosOk;
  });
}

int DosSeek(uint16_t handle, int32_t offset, int whence, uint32_t* position) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  if (whence < 0 || whence > 2) return kDosInvalidFunction;
  const int host = whence == 0 ? SEEK_SET : whence == 1 ? SEEK_CUR : SEEK_END;
  const off_t at = lseek(file->fd, offset, host);
  if (at < 0) return kDosInvalidFunction;
  *position = static_cast<uint32_t>(at);
  return kDosOk;
}

int DosFileLength(uint16_t handle, uint32_t* length) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  struct stat st;
  if (fstat(file->fd, &st) != 0) return kDosInvalidHandle;
  *length = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  return kDosOk;
}

int DosDelete(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName name;
    HostName host;
    int result = Resolve(path, 0, &name, &host, &drive);
    if (result != kDosOk) return result;
    if (!host.found) return kDosFileNotFound;
    if (host.isDirectory) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (unlink(host.hostPath.c_str()) != 0) return FromErrno(errno, drive, kCritGeneralFailure);
    return kDosOk;
  });
}

int DosRename(const char* from, const char* to) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName fromName, toName;
    HostName fromHost, toHost;
    int result = Resolve(from, 0, &fromName, &fromHost, &drive);
    if (result != kDosOk) return result;
    if (!fromHost.found || fromName.path.empty()) return kDosFileNotFound;
    int toDrive = 0;
    result = DosMakeName(to, &toName);
    if (result != kDosOk) return result;
    if (toName.drive != fromName.drive) return kDosNotSameDevice;
    result = Resolve(to, 0, &toName, &toHost, &toDrive);
    if (result != kDosOk) return result;
    if (toHost.found) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (rename(fromHost.hostPath.c_str(), toHost.hostPath.c_str()) != 0) {
      return FromErrno(errno, drive, kCritGeneralFailure);
    }
    return kDosOk;
  });
}

int DosFindFirst(const char* pattern, uint8_t attributes, DosFindData* found) {
  int drive = 0;
  return Attempt(&drive, false, [&] {
    DosName name;
    int result = DosMakeName(pattern, &name, kDosNameWildcards);
    if (result != kDosOk) return result;
    drive = name.drive;
    if (name.path.empty()) return kDosNoMoreFiles;
    const size_t cut = name.path.rfind('\\');
    DosName dirName{name.drive, cut == std::string::npos ? "" : name.path.substr(0, cut)};
    const std::string wanted = cut == std::string::npos ? name.path : name.path.substr(cut + 1);
    HostName dir;
    result = FromHostResult(MapToHost(dirName, &dir));
    if (result != kDosOk) return result;
    if (!dir.found || !dir.isDirectory) return kDosPathNotFound;
    std::string rootReal;
    result = FromHostResult(DriveRoot(drive, &rootReal));
    if (result != kDosOk) return result;
    std::vector<HostEntry> entries;
    result = FromHostResult(ListHostDirectory(rootReal, dir.hostPath, &entries));
    if (result != kDosOk) return result;
    for (const auto& entry : entries) {
      if (!DosNameMatches(wanted, entry.dosName)) continue;
      // Plain and read-only files always match; directories only when asked.
      if (entry.isDirectory && !(attributes & 0x10)) continue;
      const std::string full = dir.hostPath + "/" + entry.hostName;
      struct stat st;
      if (stat(full.c_str(), &st) != 0) continue;
      uint8_t attr = entry.isDirectory ? 0x10 : 0;
      if (!entry.isDirectory && (DriveEntry(drive).kind == DriveKind::CdRom ||
                                 access(full.c_str(), W_OK) != 0)) {
        attr |= 0x01;
      }
      found->attributes = attr;
      found->size = entry.isDirectory ? 0 : static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
      std::snprintf(found->name, sizeof found->name, "%s", entry.dosName.c_str());
      return kDosOk;
    }
    return kDosNoMoreFiles;
  });
}

int DosMakeDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName name;
    HostName host;
    int result = AsPathError(Resolve(path, 0, &name, &host, &drive));
    if (result != kDosOk) return result;
    if (host.found) return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (mkdir(host.hostPath.c_str(), 0777) != 0) {
      return AsPathError(FromErrno(errno, drive, kCritGeneralFailure));
    }
    return kDosOk;
  });
}

int DosRemoveDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName name;
    HostName host;
    int result = AsPathError(Resolve(path, 0, &name, &host, &drive));
    if (result != kDosOk) return result;
    if (!host.found || !host.isDirectory) return kDosPathNotFound;
    if (name.path.empty() || name.path == DriveEntry(drive).currentDir) {
      return kDosCurrentDirectory;
    }
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (rmdir(host.hostPath.c_str()) != 0) {
      return AsPathError(FromErrno(errno, drive, kCritGeneralFailure));
    }
    return kDosOk;
  });
}

int DosChangeDir(const char* path) {
  int drive = 0;
  return Attempt(&drive, false, [&] {
    DosName name;
    HostName host;
    const int result = AsPathError(Resolve(path, 0, &name, &host, &drive));
    if (result != kDosOk) return result;
    if (!host.found || !host.isDirectory) return kDosPathNotFound;
    if (name.path.size() > static_cast<size_t>(kDosCurrentDirMax)) return kDosPathNotFound;
    SetDriveCurrentDir(name.drive, name.path);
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

int DosSelectDrive(int drive) {
  if (DriveExists(drive)) SetCurrentDrive(drive);
  return kDosDriveCount;  // LASTDRIVE=Z
}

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
    const std::string& root = DriveEntry(number).hostRoot;
    struct stat st;
    if (stat(root.c_str(), &st) != 0 || !S_ISDIR(st.st_mode)) return Critical(kCritNotReady);
    if (!freeSpaceProbe(root.c_str(), &freeBytes, &totalBytes)) {
      return Critical(kCritGeneralFailure);
    }
    return kDosOk;
  });
  if (result != kDosOk) return;
  // DOS counts in 16 bits: at most 65535 clusters of at most 64 sectors of
  // 512 bytes. The cluster size grows with the disk, as FAT's does; larger
  // disks show 65535 clusters of 32 KB, just under 2 GB.
  uint16_t sectors = 1;
  while (sectors < 64 && totalBytes / (512u * sectors) > 65535) sectors = static_cast<uint16_t>(sectors * 2);
  const uint64_t cluster = 512u * sectors;
  if (DriveEntry(number).kind == DriveKind::CdRom) freeBytes = 0;
  *sectorsPerCluster = sectors;
  *bytesPerSector = 512;
  *availableClusters = static_cast<uint16_t>(Clusters(freeBytes, cluster));
  *totalClusters = static_cast<uint16_t>(Clusters(totalBytes, cluster));
}

std::FILE* DosFOpen(const char* path, const char* mode) {
  if (!path || !mode) return nullptr;
  const bool plus = std::strchr(mode, '+') != nullptr;
  int access = O_RDONLY;
  OpenKind kind = OpenKind::Existing;
  switch (mode[0]) {
    case 'r': access = plus ? O_RDWR : O_RDONLY; break;
    case 'w': access = plus ? O_RDWR : O_WRONLY; kind = OpenKind::Create; break;
    case 'a': access = (plus ? O_RDWR : O_WRONLY) | O_APPEND; kind = OpenKind::CreateOrKeep; break;
    default: errno = EINVAL; return nullptr;
  }
  int drive = 0;
  int fd = -1;
  bool writable = false;
  const int result = Attempt(&drive, kind != OpenKind::Existing,
                             [&] { return OpenHost(path, access, kind, &drive, &fd, &writable); });
  if (result != kDosOk) {
    errno = result == kDosFileNotFound || result == kDosPathNotFound ? ENOENT
            : result == kDosTooManyFiles                            ? EMFILE
            : result == kDosAccessDenied                            ? EACCES
                                                                    : EIO;
    return nullptr;
  }
  // A read/write stream on a medium that cannot be written reads only.
  std::FILE* stream = fdopen(fd, writable || kind != OpenKind::Existing ? mode : "rb");
  if (!stream) close(fd);
  return stream;
}

void ResetDosFiles() {
  for (auto& file : files) {
    if (file.fd >= 0) close(file.fd);
    file = OpenFile{};
  }
}

void SetFreeSpaceProbe(FreeSpaceProbe probe) { freeSpaceProbe = probe ? probe : DefaultFreeSpace; }
