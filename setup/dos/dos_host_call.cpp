/*
 * Turns DOS paths into host entries and host failures into DOS results. A result below kCritical
 * is final; one at or above it is a critical error that Attempt raises, running the whole
 * operation again on retry. Resolve and WriteCheck therefore belong inside the operation given to
 * Attempt, so that a retry opens the drive's root afresh.
 */
#include "setup/dos/dos_host_call.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>

#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_files.h"
#include "setup/dos/image_drive.h"

// Detail is lost here: 2 and 3 both become ENOENT, and a code without its own case, such as 21,
// becomes EIO.
int ErrnoForDosResult(int result) {
  return result == kDosFileNotFound || result == kDosPathNotFound ? ENOENT
         : result == kDosTooManyFiles                             ? EMFILE
         : result == kDosAccessDenied                             ? EACCES
                                                                  : EIO;
}

int FromErrno(int err, int drive, int ioCode) {
  switch (err) {
    case ENOENT:
      return kDosFileNotFound;
    case ENOTDIR:
    case ENAMETOOLONG:
    case ELOOP:
    case EXDEV:  // the way leads off the drive
      return kDosPathNotFound;
    case EMFILE:
    case ENFILE:
      return kDosTooManyFiles;
    case EROFS:
      // The write-protect code is 0, so only the kCritical offset keeps it from reading as
      // success; unretried, Attempt returns 19.
      if (DriveEntry(drive).kind == DriveKind::Floppy) return Critical(kCritWriteProtect);
      return kDosAccessDenied;
    case EACCES:
    case EPERM:
    case EEXIST:
    case EISDIR:
    case ENOTEMPTY:
    case EBUSY:
    case ENOSPC:
    case EDQUOT:
    case ETXTBSY:
      return kDosAccessDenied;
    default:
      // With kCritReadFault (0x0B) this gives 0x10B, which Attempt turns into 19 + 11 = 30 when
      // not retried.
      return Critical(ioCode);
  }
}

int FromHostResult(HostResult result) {
  switch (result) {
    case HostResult::Ok:
      return kDosOk;
    case HostResult::PathNotFound:
      return kDosPathNotFound;
    case HostResult::AccessDenied:
      return kDosAccessDenied;
    case HostResult::NotReady:
      return Critical(kCritNotReady);
    case HostResult::IoError:
      break;
  }
  return Critical(kCritGeneralFailure);
}

int Resolve(const char* path, int flags, ResolvedPath* resolved, int* drive) {
  const int made = DosMakeName(path, &resolved->name, flags);
  // *drive is still unset here, which is harmless because name errors are plain codes and Attempt
  // reads the drive only for critical ones.
  if (made != kDosOk) return made;
  *drive = resolved->name.drive;
  // On an image drive resolved->root stays unopened, so callers must not work beneath it.
  if (DriveEntry(*drive).image) return FromHostResult(MapOnImage(resolved->name, &resolved->host));
  const HostResult opened = OpenDriveRoot(*drive, &resolved->root);
  if (opened != HostResult::Ok) return FromHostResult(opened);
  return FromHostResult(MapBeneath(resolved->root, resolved->name, &resolved->host));
}

int DriveNumber(int drive) { return drive == 0 ? CurrentDrive() : drive - 1; }

// Critical results pass unchanged, so Attempt still raises them.
int AsPathError(int result) { return result == kDosFileNotFound ? kDosPathNotFound : result; }

// A CD-ROM refuses as the CD-ROM extensions do, with access denied; a floppy
// with its tab set (or a read-only host directory) is a write-protected disk,
// a critical error.
int WriteCheck(int drive) {
  const DosDrive& d = DriveEntry(drive);
  if (d.kind == DriveKind::CdRom) return kDosAccessDenied;
  // On other drives a read-only host shows up later, as EROFS from the operation itself.
  if (d.kind != DriveKind::Floppy) return kDosOk;
  if (d.writeProtected) return Critical(kCritWriteProtect);
  // The root's folder as every call of the drive opens it, then asked
  // through that handle.
  HostRoot root;
  if (OpenDriveRoot(drive, &root) != HostResult::Ok ||
      faccessat(root.fd.Get(), ".", W_OK, AT_EACCESS) != 0)
    return Critical(kCritWriteProtect);
  return kDosOk;
}

bool HostFdReadOnly(int fd) {
  struct stat st;
  if (fstat(fd, &st) != 0 || S_ISDIR(st.st_mode)) return false;
  if ((st.st_mode & (S_IWUSR | S_IWGRP | S_IWOTH)) == 0) return true;
  // The empty path checks the open file itself, without a second name lookup. Requiring EACCES
  // leaves out EROFS from a read-only mount.
  return faccessat(fd, "", W_OK, AT_EACCESS | AT_EMPTY_PATH) != 0 && errno == EACCES;
}

bool HostFileReadOnly(const HostRoot& root, const std::string& rel) {
  // O_PATH needs no read permission on the file; a missing file yields false.
  const HostFd fd(OpenBeneath(root, rel, O_PATH));
  return fd.Valid() && HostFdReadOnly(fd.Get());
}
