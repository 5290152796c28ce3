/*
 * Repeats write until the whole buffer is out.
 */
#include "viewtext/write_all.h"

#include <unistd.h>

#include <cerrno>

bool WriteAll(int fd, const char* data, std::size_t size) {
  while (size > 0) {
    const ssize_t done = write(fd, data, size);
    if (done < 0) {
      if (errno == EINTR) continue;
      return false;
    }
    // If 4 of 10 bytes went out, the next call starts at the fifth.
    data += done;
    size -= static_cast<std::size_t>(done);
  }
  return true;
}
