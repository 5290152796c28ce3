#include "setup/dos/dos_safe_write.h"

#include <fcntl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "setup/dos/dos_files.h"
#include "setup/dos/dos_host_call.h"

int DosReplace(const char* from, const char* to) {
  int drive = 0;
  return Attempt(&drive, true, [&] {
    DosName fromName, toName;
    HostName fromHost, toHost;
    int result = Resolve(from, 0, &fromName, &fromHost, &drive);
    if (result != kDosOk) return result;
    if (!fromHost.found || fromHost.isDirectory) return kDosFileNotFound;
    result = DosMakeName(to, &toName);
    if (result != kDosOk) return result;
    if (toName.drive != fromName.drive) return kDosNotSameDevice;
    int toDrive = 0;
    result = Resolve(to, 0, &toName, &toHost, &toDrive);
    if (result != kDosOk) return result;
    if (toName.path.empty()) return kDosAccessDenied;
    if (toHost.found && (toHost.isDirectory || HostFileReadOnly(toHost.hostPath)))
      return kDosAccessDenied;
    result = WriteCheck(drive);
    if (result != kDosOk) return result;
    if (rename(fromHost.hostPath.c_str(), toHost.hostPath.c_str()) != 0)
      return FromErrno(errno, drive, kCritGeneralFailure);
    return kDosOk;
  });
}

int DosFlushFile(const char* path) {
  int drive = 0;
  DosName name;
  HostName host;
  const int result = Resolve(path, 0, &name, &host, &drive);
  if (result != kDosOk) return result;
  if (!host.found || host.isDirectory) return kDosFileNotFound;
  const int fd = open(host.hostPath.c_str(), O_RDONLY | O_CLOEXEC);
  if (fd < 0) return kDosAccessDenied;
  const bool synced = fsync(fd) == 0;
  close(fd);
  return synced ? kDosOk : kDosGeneralFailure;
}

bool DosHostPath(const char* path, char* out, std::size_t size) {
  int drive = 0;
  DosName name;
  HostName host;
  if (Resolve(path, 0, &name, &host, &drive) != kDosOk || host.hostPath.empty()) return false;
  if (host.hostPath.size() + 1 > size) return false;
  std::memcpy(out, host.hostPath.c_str(), host.hostPath.size() + 1);
  return true;
}
