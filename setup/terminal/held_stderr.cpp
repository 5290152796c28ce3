/*
 * Diverts fd 2 from the terminal into a temporary file until ReleaseStderr puts it back and copies
 * the held text out.
 */
#include "setup/terminal/held_stderr.h"

#include <fcntl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>
#include <string>

#include "setup/base/write_all.h"

namespace {
int savedFd = -1;  // the real fd 2
int heldFd = -1;   // the temporary file
}  // namespace

bool HoldStderr() {
  if (heldFd >= 0 || !isatty(2)) return false;
  const char* dir = std::getenv("TMPDIR");
  std::string path = std::string(dir && *dir ? dir : "/tmp") + "/setup-stderr-XXXXXX";
  const int fd = mkostemp(path.data(), O_CLOEXEC);
  if (fd < 0) return false;
  // Without a name the file lasts only as long as its open descriptors, so even a killed run
  // leaves nothing behind.
  unlink(path.c_str());
  const int saved = fcntl(2, F_DUPFD_CLOEXEC, 3);
  if (saved < 0) {
    close(fd);
    return false;
  }
  // Text buffered before the switch must still go to the terminal.
  std::fflush(stderr);
  if (dup2(fd, 2) < 0) {
    close(fd);
    close(saved);
    return false;
  }
  savedFd = saved;
  heldFd = fd;
  return true;
}

void ReleaseStderr() {
  if (heldFd < 0) return;
  const int held = heldFd;
  heldFd = -1;
  dup2(savedFd, 2);
  close(savedFd);
  savedFd = -1;
  char buffer[4096];
  off_t at = 0;
  for (;;) {
    // Writes through fd 2 moved the shared file offset, so reading uses its own, from 0.
    const ssize_t n = pread(held, buffer, sizeof buffer, at);
    if (n <= 0) break;
    at += n;
    if (!WriteAllBytes(2, buffer, static_cast<std::size_t>(n))) break;
  }
  close(held);
}
