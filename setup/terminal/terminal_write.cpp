/*
 * Resumes each write() after the bytes already taken; EINTR retries, any other error ends it
 * without a report.
 */
#include "setup/terminal/terminal_write.h"

#include <unistd.h>

#include <cerrno>

void WriteToTerminal(const std::string& bytes) {
  for (std::size_t done = 0; done < bytes.size();) {
    const ssize_t n = write(STDOUT_FILENO, bytes.data() + done, bytes.size() - done);
    if (n < 0 && errno == EINTR) continue;
    if (n <= 0) return;
    done += static_cast<std::size_t>(n);
  }
}
