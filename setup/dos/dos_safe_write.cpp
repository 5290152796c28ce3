#include "setup/dos/dos_safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>
#include <string>

#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"
#include "setup/dos/host_beneath.h"

namespace {
// The folder holding the entry, open beneath the drive's root, and the
// entry's name in it.
bool OpenParent(const ResolvedPath& at, HostFd* folder, std::string* name) {
  *folder = HostFd(OpenParentBeneath(at.root, at.host.relPath, name));
  return folder->Valid();
}
}  // namespace

int DosReplace(const char* from, const char* to) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    ResolvedPath source, target;
    int result = Resolve(from, 0, &source, &drive);
    if (result != kDosOk) return result;
    if (!source.host.found || source.host.isDirectory) return kDosFileNotFound;
    result = DosMakeName(to, &target.name);
    if (result != kDosOk) return result;
    if (target.name.drive != source.name.drive) return kDosNotSameDevice;
    int toDrive = 0;
    result = Resolve(to, 0, &target, &toDrive);
    if (result != kDosOk) return result;
    if (target.name.path.empty()) return kDosAccessDenied;
    if (target.host.found &&
        (target.host.isDirectory || HostFileReadOnly(target.root, target.host.relPath)))
      return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    HostFd fromFolder, toFolder;
    std::string fromName, toName;
    if (!OpenParent(source, &fromFolder, &fromName) || !OpenParent(target, &toFolder, &toName) ||
        renameat(fromFolder.Get(), fromName.c_str(), toFolder.Get(), toName.c_str()) != 0)
      return FromErrno(errno, drive, kCritGeneralFailure);
    NoteNamesChanged(fromFolder.Get());
    NoteNamesChanged(toFolder.Get());
    return kDosOk;
  });
}

int DosFlushFile(const char* path) {
  int drive = 0;
  ResolvedPath at;
  const int result = Resolve(path, 0, &at, &drive);
  if (result != kDosOk) return result;
  if (!at.host.found || at.host.isDirectory) return kDosFileNotFound;
  const int fd = OpenBeneath(at.root, at.host.relPath, O_RDONLY | O_NOFOLLOW);
  if (fd < 0) return kDosAccessDenied;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced ? kDosOk : kDosGeneralFailure;
}

bool DosHostPath(const char* path, char* out, std::size_t size) {
  int drive = 0;
  ResolvedPath at;
  if (Resolve(path, 0, &at, &drive) != kDosOk || at.host.hostPath.empty()) return false;
  if (at.host.hostPath.size() + 1 > size) return false;
  std::memcpy(out, at.host.hostPath.c_str(), at.host.hostPath.size() + 1);
  return true;
}
