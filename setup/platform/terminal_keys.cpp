#include "setup/platform/terminal_keys.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>

#include "setup/platform/terminal_signals.h"

namespace {
// A poll for a key that finds none waits this long, so that a loop polling
// the keyboard does not keep a CPU busy.
constexpr int kPollMs = 15;
}  // namespace

int EscDelayFromEnvironment() {
  const char* value = std::getenv("ESCDELAY");
  if (value && *value) {
    char* end = nullptr;
    const long ms = std::strtol(value, &end, 10);
    if (*end == '\0' && ms >= 0 && ms <= 10000) return static_cast<int>(ms);
  }
  return 50;
}

void TerminalKeys::HandleEvents() {
  const TerminalEvents events = TakeTerminalEvents();
  if (events.resized || events.resumed) {
    winsize size{};
    if (ioctl(STDOUT_FILENO, TIOCGWINSZ, &size) == 0 && size.ws_row > 0 && size.ws_col > 0)
      display_.Resize(size.ws_row, size.ws_col);
    else
      display_.Invalidate();
  }
}

uint16_t TerminalKeys::Read(bool wait) {
  for (;;) {
    HandleEvents();
    display_.Present();
    // While the notice asks for a bigger terminal, typed keys go nowhere.
    if (display_.TooSmall())
      decoder_.Clear();
    else if (const uint16_t key = decoder_.Next(false))
      return key;

    pollfd fds[2] = {{fd_, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int timeout = decoder_.Pending() ? escDelayMs_ : wait ? -1 : kPollMs;
    const int ready = poll(fds, count, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      lost_();
    }
    if (ready == 0) {
      if (decoder_.Pending()) {
        const uint16_t key = decoder_.Next(true);
        if (key && !display_.TooSmall()) return key;
        continue;
      }
      if (!wait) return 0;
      continue;
    }
    if (fds[0].revents & POLLNVAL) lost_();
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) {
      uint8_t bytes[256];
      const ssize_t n = read(fd_, bytes, sizeof bytes);
      // Bytes read while the notice is up are dropped at once: were they
      // kept for the next pass, an enlargement noticed first would let them
      // through.
      if (n > 0) {
        if (!display_.TooSmall()) decoder_.Feed(bytes, static_cast<std::size_t>(n));
      } else if (n == 0 || (errno != EINTR && errno != EAGAIN))
        lost_();  // end of file or EIO: the terminal is gone
    }
  }
}
