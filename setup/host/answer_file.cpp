#include "setup/host/answer_file.h"

#include <fcntl.h>
#include <limits.h>
#include <signal.h>
#include <sys/stat.h>
#include <unistd.h>

#include <cerrno>
#include <cstdio>
#include <cstring>

#include "setup/base/module_state.h"
#include "setup/base/write_all.h"

namespace {
// Fixed buffers: FinishRecordFile may run in a signal handler.
struct RecordState {
  char finalPath[PATH_MAX] = {};
  char tempPath[PATH_MAX] = {};
  volatile sig_atomic_t writeErrno = 0;   // the first failed write's errno
  volatile sig_atomic_t finishErrno = 0;  // why the record was not put in place
};
RecordState record;
// A host handle, apart from the record: the reset closes it.
int recordFd = -1;

bool Copy(char (&to)[PATH_MAX], const std::string& from) {
  if (from.size() + 1 > sizeof to) return false;
  std::memcpy(to, from.c_str(), from.size() + 1);
  return true;
}

std::string DirectoryOf(const std::string& path) {
  const auto slash = path.rfind('/');
  if (slash == std::string::npos) return ".";
  return slash == 0 ? "/" : path.substr(0, slash);
}

std::string NameOf(const std::string& path) {
  const auto slash = path.rfind('/');
  return slash == std::string::npos ? path : path.substr(slash + 1);
}
}  // namespace

bool OpenRecordFile(const std::string& given, std::string* error) {
  // A link is followed: the record takes the place of the file it leads to.
  std::string path = given;
  struct stat st;
  if (lstat(given.c_str(), &st) == 0 && S_ISLNK(st.st_mode)) {
    char resolved[PATH_MAX];
    if (realpath(given.c_str(), resolved) == nullptr) {
      *error = "--record: \"" + given + "\" leads nowhere";
      return false;
    }
    path = resolved;
  }
  const std::string name = NameOf(path);
  if (name.empty() || name == "." || name == "..") {
    *error = "--record: \"" + given + "\" is not a file name";
    return false;
  }
  // The record is renamed onto path at the end: that must not put a file in
  // place of a directory or a device (--record /dev/null).
  if (stat(path.c_str(), &st) == 0 && !S_ISREG(st.st_mode)) {
    *error = "--record: \"" + given + "\" is not a file";
    return false;
  }
  std::string temp = DirectoryOf(path) + "/." + name + ".XXXXXX";
  if (!Copy(record.finalPath, path) || temp.size() + 1 > sizeof record.tempPath) {
    *error = "--record: the path is too long";
    return false;
  }
  const int fd = mkostemp(temp.data(), O_CLOEXEC);
  if (fd < 0) {
    *error = "--record: cannot write in " + DirectoryOf(path) + ": " + std::strerror(errno);
    return false;
  }
  // As an ordinary new file would be made (mkostemp makes it 0600).
  const mode_t mask = umask(0);
  umask(mask);
  fchmod(fd, 0666 & ~mask);
  Copy(record.tempPath, temp);
  recordFd = fd;
  record.writeErrno = 0;
  record.finishErrno = 0;
  return true;
}

void AppendRecordLine(const std::string& text) {
  if (recordFd < 0 || record.writeErrno != 0) return;
  const std::string line = text + "\n";
  if (!WriteAllBytes(recordFd, line.data(), line.size())) record.writeErrno = errno;
}

bool FinishRecordFile() {
  const int fd = recordFd;
  if (fd < 0) return record.finishErrno == 0;
  recordFd = -1;
  int failure = record.writeErrno;
  if (failure == 0 && fsync(fd) != 0 && errno != EINVAL) failure = errno;
  if (close(fd) != 0 && failure == 0 && errno != EINTR) failure = errno;
  if (failure == 0 && rename(record.tempPath, record.finalPath) != 0) failure = errno;
  if (failure != 0) {
    unlink(record.tempPath);
    record.finishErrno = failure;
    return false;
  }
  return true;
}

void DiscardRecordFile() {
  if (recordFd < 0) return;
  close(recordFd);
  recordFd = -1;
  unlink(record.tempPath);
}

namespace {
// No record: one still open is discarded, and no failure is remembered.
const ModuleReset kReset([] {
  DiscardRecordFile();
  record = {};
});
}  // namespace

std::string RecordFileFailure() {
  return std::string(record.finalPath) + " is left as it was: " + std::strerror(record.finishErrno);
}

void IgnoreBrokenPipe() { signal(SIGPIPE, SIG_IGN); }
