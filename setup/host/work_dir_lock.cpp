#include "setup/host/work_dir_lock.h"

#include <fcntl.h>
#include <sys/file.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <initializer_list>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"
#include "setup/dos/dos_safe_write.h"

namespace {
int lockFd = -1;  // open for the whole run: closing it would let the lock go
int destinationFd = -1;

const ModuleReset kReset([] {
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
  if (destinationFd >= 0) close(destinationFd);
  destinationFd = -1;
});

// The kLocks step of the end: both folders let go.
void ReleaseLocks() {
  ReleaseDestinationLock();
  if (lockFd >= 0) close(lockFd);
  lockFd = -1;
}

bool SameFolder(int a, int b) {
  struct stat sa;
  struct stat sb;
  return a >= 0 && b >= 0 && fstat(a, &sa) == 0 && fstat(b, &sb) == 0 && sa.st_dev == sb.st_dev &&
         sa.st_ino == sb.st_ino;
}

// Opens and locks the DOS current directory's host folder; *fd is it.
WorkDirLock LockCurrent(std::string* hostDir, int* fd, std::initializer_list<int> held) {
  char path[4096];
  if (!DosHostPath(".", path, sizeof path)) return WorkDirLock::NotTaken;
  *hostDir = path;
  const int opened = open(path, O_RDONLY | O_DIRECTORY | O_CLOEXEC);
  if (opened < 0) return WorkDirLock::NotTaken;
  for (int h : held) {
    if (SameFolder(opened, h)) {  // a second lock of ours would fail against the first
      close(opened);
      *fd = -1;
      return WorkDirLock::Taken;
    }
  }
  if (flock(opened, LOCK_EX | LOCK_NB) != 0) {
    const bool busy = errno == EWOULDBLOCK;
    close(opened);
    return busy ? WorkDirLock::Busy : WorkDirLock::NotTaken;
  }
  *fd = opened;
  return WorkDirLock::Taken;
}
}  // namespace

WorkDirLock LockWorkDirectory(std::string* hostDir) {
  int fd = -1;
  const WorkDirLock result = LockCurrent(hostDir, &fd, {});
  if (fd >= 0) {
    if (lockFd >= 0) close(lockFd);
    lockFd = fd;
    SetEndStep(EndStep::kLocks, ReleaseLocks);
  }
  return result;
}

WorkDirLock LockDestinationDirectory(std::string* hostDir) {
  int fd = -1;
  const WorkDirLock result = LockCurrent(hostDir, &fd, {lockFd, destinationFd});
  if (fd >= 0) {
    ReleaseDestinationLock();
    destinationFd = fd;
    SetEndStep(EndStep::kLocks, ReleaseLocks);
  }
  return result;
}

void ReleaseDestinationLock() {
  if (destinationFd >= 0) close(destinationFd);
  destinationFd = -1;
}
