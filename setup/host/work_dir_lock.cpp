/*
 * Holds an flock through a directory handle kept in lockFd; the new handle replaces the old one
 * only after its own lock succeeds, so a failed call leaves an earlier lock in place.
 */
#include "setup/host/work_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <unistd.h>

#include <cerrno>

#include "setup/base/module_state.h"
#include "setup/dos/dos_safe_write.h"

namespace {
int lockFd = -1;  // open for the whole run: closing it would let the lock go

const ModuleReset kReset([] {
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
});
}  // namespace

WorkDirLock LockWorkDirectory(std::string* hostDir) {
  char path[4096];
  if (!DosHostPath(".", path, sizeof path)) return WorkDirLock::NotTaken;
  *hostDir = path;
  const int fd = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (fd < 0) return WorkDirLock::NotTaken;
  if (flock(fd, LOCK_EX | LOCK_NB) != 0) {
    // errno is read before close, which may overwrite it.
    const bool busy = errno == EWOULDBLOCK;
    close(fd);
    return busy ? WorkDirLock::Busy : WorkDirLock::NotTaken;
  }
  if (lockFd >= 0) close(lockFd);
  lockFd = fd;
  return WorkDirLock::Taken;
}
