// Handles and streams: open, create, close, read, write, seek, length, and
// C streams on DOS paths.
#include "setup/dos/dos_files.h"

#include <fcntl.h>
#include <sys/stat.h>
#include <unistd.h>

#include <algorithm>
#include <array>
#include <cerrno>
#include <cstring>
#include <string>

#include "setup/base/module_state.h"
#include "setup/dos/dos_drives.h"
#include "setup/dos/dos_host_call.h"
#include "setup/dos/image_drive.h"

namespace {

struct OpenFile {
  int fd = -1;
  int drive = 0;
  int mode = kDosRead;
  bool writable = false;  // the host file took write access
  ImageRun run;           // a file of a CD image read in place (fd holds the image)
};
std::array<OpenFile, kDosHandleCount> files;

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

enum class OpenKind { Existing, Create, CreateOrKeep };

// Is the name itself a link (not followed)?
bool NameIsLink(const HostRoot& root, const std::string& rel) {
  std::string name;
  const HostFd parent(OpenParentBeneath(root, rel, &name));
  struct stat st;
  return parent.Valid() && fstatat(parent.Get(), name.c_str(), &st, AT_SYMLINK_NOFOLLOW) == 0 &&
         S_ISLNK(st.st_mode);
}

// Opens the host file behind a DOS path. access is O_RDONLY, O_WRONLY or
// O_RDWR (with O_APPEND for streams); Create truncates an existing file,
// CreateOrKeep keeps its contents. *writable tells whether the host file took
// write access. On an image drive *run may say the file is read in place.
int OpenHost(const char* path, int access, OpenKind kind, int* drive, int* fd, bool* writable,
             ImageRun* run) {
  SetDosRefusalReason(nullptr);
  ResolvedPath at;
  int result = Resolve(path, 0, &at, drive);
  if (result != kDosOk) return result;
  const HostName& host = at.host;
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
    // A read-only file, though, is refused any write access on any other
    // drive, as DOS checks the attribute when it opens.
    if ((access & O_ACCMODE) != O_RDONLY && HostFileReadOnly(at.root, host.relPath)) {
      return kDosAccessDenied;
    }
  } else {
    // Creating over a read-only file is refused before the disk is written.
    if (host.found && HostFileReadOnly(at.root, host.relPath)) return kDosAccessDenied;
    result = WriteCheck(*drive);
    if (result != kDosOk) return result;
  }
  // Non-blocking until the file is known to be a plain one: something else
  // may have taken its name since the listing.
  int flags = access | O_NONBLOCK;
  if (kind == OpenKind::Create) flags |= O_TRUNC;
  // A new name is made in upper case, never through a link that was left
  // out of the listing because it leads off the drive.
  if (!host.found) flags |= O_CREAT | O_EXCL;
  HostFd opened(DriveEntry(*drive).image ? OpenOnImage(*drive, host.relPath, run)
                                         : OpenBeneath(at.root, host.relPath, flags, 0666));
  if (!opened.Valid() && kind == OpenKind::Existing && accessMode == O_RDWR &&
      (errno == EACCES || errno == EROFS || errno == EPERM)) {
    flags = (flags & ~O_ACCMODE) | O_RDONLY;
    opened = HostFd(OpenBeneath(at.root, host.relPath, flags));
  }
  if (!opened.Valid()) {
    const int err = errno;
    if (err == EEXIST && !host.found && NameIsLink(at.root, host.relPath)) {
      SetDosRefusalReason("the name is a link that leads off the drive or to nothing");
    }
    return FromErrno(err, *drive, kCritGeneralFailure);
  }
  if (!host.found) {
    std::string name;
    const HostFd folder(OpenParentBeneath(at.root, host.relPath, &name));
    NoteNamesChanged(folder.Get());
  }
  struct stat st;
  if (fstat(opened.Get(), &st) != 0 || !S_ISREG(st.st_mode)) return kDosAccessDenied;
  // The status flags are those it was opened with (O_APPEND for streams).
  fcntl(opened.Get(), F_SETFL, flags & ~O_NONBLOCK);
  *writable = (flags & O_ACCMODE) != O_RDONLY;
  *fd = opened.Release();
  return kDosOk;
}

// Opens the host file on the lowest free handle, which records the DOS
// access mode; creating counts as a write for the critical-error handler.
int OpenOnHandle(const char* path, int access, OpenKind kind, int dosMode, uint16_t* handle) {
  int drive = 0;
  int fd = -1;
  bool writable = false;
  ImageRun run;
  const int result = Attempt(&drive, kind != OpenKind::Existing, [&] {
    if (FreeHandle() < 0) return kDosTooManyFiles;
    return OpenHost(path, access, kind, &drive, &fd, &writable, &run);
  });
  if (result != kDosOk) return result;
  const int h = FreeHandle();
  files[h] = OpenFile{fd, drive, dosMode, writable, run};
  *handle = static_cast<uint16_t>(h);
  return kDosOk;
}

}  // namespace

int DosOpen(const char* path, int mode, uint16_t* handle) {
  // Bits 0 to 2 are the access; the sharing bits above them are not kept.
  const int accessMode = mode & 7;
  if (accessMode > kDosReadWrite) return kDosInvalidAccess;
  const int access = accessMode == kDosRead    ? O_RDONLY
                     : accessMode == kDosWrite ? O_WRONLY
                                               : O_RDWR;
  return OpenOnHandle(path, access, OpenKind::Existing, accessMode, handle);
}

int DosCreate(const char* path, uint16_t* handle) {
  return OpenOnHandle(path, O_RDWR, OpenKind::Create, kDosReadWrite, handle);
}

int DosClose(uint16_t handle) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  // Where the file system reports a lost write only now (a full quota, a
  // network disk), the close fails; the handle is free all the same.
  const bool closed = close(file->fd) == 0 || errno == EINTR;
  *file = OpenFile{};
  return closed ? kDosOk : kDosGeneralFailure;
}

int DosHandleOnFd(int fd, int drive, uint16_t* handle) {
  const int h = FreeHandle();
  if (h < 0) return kDosTooManyFiles;
  files[h] = OpenFile{fd, drive, kDosReadWrite, true, ImageRun{}};
  *handle = static_cast<uint16_t>(h);
  return kDosOk;
}

int DosTakeFd(uint16_t handle) {
  OpenFile* file = FileOf(handle);
  if (!file) return -1;
  const int fd = file->fd;
  *file = OpenFile{};
  return fd;
}

int DosRead(uint16_t handle, void* buffer, uint16_t count, uint16_t* read) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  if (file->mode == kDosWrite) return kDosAccessDenied;
  *read = 0;
  return Attempt(&file->drive, false, [&] {
    ssize_t got;
    do {
      got = file->run.image ? ReadImageRun(&file->run, buffer, count)
                            : ::read(file->fd, buffer, count);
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

int DosFileLength(uint16_t handle, uint32_t* length) {
  OpenFile* file = FileOf(handle);
  if (!file) return kDosInvalidHandle;
  if (file->run.image) {
    *length = static_cast<uint32_t>(std::min<uint64_t>(file->run.size, 0xFFFFFFFF));
    return kDosOk;
  }
  struct stat st;
  if (fstat(file->fd, &st) != 0) return kDosInvalidHandle;
  *length = static_cast<uint32_t>(std::min<off_t>(st.st_size, 0xFFFFFFFF));
  return kDosOk;
}

namespace {
std::FILE* OpenStream(const char* path, const char* mode, DosFileBytes* bytes) {
  if (!path || !mode) return nullptr;
  const bool plus = std::strchr(mode, '+') != nullptr;
  int access = O_RDONLY;
  OpenKind kind = OpenKind::Existing;
  switch (mode[0]) {
    case 'r':
      access = plus ? O_RDWR : O_RDONLY;
      break;
    case 'w':
      access = plus ? O_RDWR : O_WRONLY;
      kind = OpenKind::Create;
      break;
    case 'a':
      access = (plus ? O_RDWR : O_WRONLY) | O_APPEND;
      kind = OpenKind::CreateOrKeep;
      break;
    default:
      errno = EINVAL;
      return nullptr;
  }
  int drive = 0;
  int fd = -1;
  bool writable = false;
  ImageRun run;
  const int result = Attempt(&drive, kind != OpenKind::Existing, [&] {
    return OpenHost(path, access, kind, &drive, &fd, &writable, &run);
  });
  if (result != kDosOk) {
    errno = ErrnoForDosResult(result);
    return nullptr;
  }
  if (run.image) {
    close(fd);
    std::FILE* stream = ImageRunStream(run);
    // The stream's copy of the run holds the image, and so its descriptor.
    if (stream && bytes) ImageRunInHostFile(run, &bytes->fd, &bytes->start, &bytes->size);
    return stream;
  }
  // A read/write stream on a medium that cannot be written (a CD-ROM, a
  // write-protected floppy) reads only: its writes never pass WriteCheck.
  const bool canWrite = kind != OpenKind::Existing || (writable && WriteCheck(drive) == kDosOk);
  std::FILE* stream = fdopen(fd, canWrite ? mode : "rb");
  if (!stream) close(fd);
  return stream;
}
}  // namespace

std::FILE* DosFOpen(const char* path, const char* mode) { return OpenStream(path, mode, nullptr); }

std::FILE* DosFOpenRead(const char* path, DosFileBytes* bytes) {
  *bytes = DosFileBytes{};
  return OpenStream(path, "rb", bytes);
}

// The host handles are closed before the table goes back.
void ResetDosFiles() {
  for (auto& file : files)
    if (file.fd >= 0) close(file.fd);
  files = {};
}
const ModuleReset kReset(ResetDosFiles);
