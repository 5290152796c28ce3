/*
 * Hands a buffer to write piece by piece until its last byte is taken, and waits in poll whenever
 * the descriptor has no room.
 */
#include "setup/base/write_all.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>

namespace {
constexpr int kFullWaitMs = 1000;
}  // namespace

bool WriteAllBytes(int fd, const void* data, std::size_t size) {
  const auto* bytes = static_cast<const char*>(data);
  for (std::size_t done = 0; done < size;) {
    const ssize_t n = write(fd, bytes + done, size - done);
    if (n > 0) {
      done += static_cast<std::size_t>(n);
      continue;
    }
    if (n < 0 && errno == EINTR) continue;
    if (n < 0 && (errno == EAGAIN || errno == EWOULDBLOCK)) {
      pollfd p{fd, POLLOUT, 0};
      int ready;
      do {
        ready = poll(&p, 1, kFullWaitMs);
      } while (ready < 0 && errno == EINTR);
      if (ready > 0) continue;
      // A poll that times out returns 0 and sets no errno, which would otherwise still tell of the
      // write.
      if (ready == 0) errno = ETIMEDOUT;
      return false;
    }
    if (n == 0) errno = EIO;
    return false;
  }
  return true;
}
