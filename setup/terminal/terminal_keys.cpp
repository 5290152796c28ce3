#include "setup/terminal/terminal_keys.h"

#include <poll.h>
#include <sys/ioctl.h>
#include <unistd.h>

#include <cerrno>
#include <cstdlib>
#include <ctime>

#include "setup/terminal/terminal_signals.h"

namespace {
// A poll for a key that finds none waits this long, so that a loop polling
// the keyboard does not keep a CPU busy.
constexpr int kPollMs = 15;
// Two presses on one cell this close together are a double click.
constexpr long long kDoubleClickMs = 400;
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

KeyPress TerminalKeys::MouseKey(const MouseReport& report, bool mouseTaken) {
  if (!mouse_ || !mouseTaken) return {};
  switch (report.kind) {
    case MouseReport::WheelUp:
      return {Key::Up};
    case MouseReport::WheelDown:
      return {Key::Down};
    case MouseReport::Press:
      break;
    default:
      return {};
  }
  const int row = report.row + display_.FirstRow();
  if (report.button != 0 || report.row < 0 || row >= kScreenRows || report.column < 0 ||
      report.column >= kScreenColumns)
    return {};
  // The second press of a double click (people double-click to choose) would
  // land in whatever the first one opened: it does nothing.
  timespec now{};
  clock_gettime(CLOCK_MONOTONIC, &now);
  const long long ms = now.tv_sec * 1000LL + now.tv_nsec / 1000000;
  const bool doubleClick = ms - lastClickMs_ < kDoubleClickMs && row == lastClick_.row &&
                           report.column == lastClick_.column;
  lastClickMs_ = ms;
  lastClick_ = {row, report.column};
  if (doubleClick) return {};
  return {Key::MouseClick, lastClick_};
}

KeyPress TerminalKeys::NextKey(bool timedOut, bool mouseTaken) {
  for (;;) {
    const uint16_t key = decoder_.Next(timedOut);
    if (key == Key::CtrlZ) {
      SuspendFromKey();
      continue;
    }
    if (key != kMouseReportKey) return {key};
    if (const KeyPress click = MouseKey(decoder_.LastMouse(), mouseTaken); click.code) return click;
  }
}

void TerminalKeys::DiscardKeys(bool timedOut) {
  while (const uint16_t key = decoder_.Next(timedOut)) {
    if (key == Key::Esc) end_(130);
    if (key == Key::CtrlZ) SuspendFromKey();
  }
}

bool TerminalKeys::ReadInput() {
  uint8_t bytes[256];
  const ssize_t n = read(fd_, bytes, sizeof bytes);
  if (n > 0) {
    decoder_.Feed(bytes, static_cast<std::size_t>(n));
    // Keys typed while the notice is up go nowhere, even when the terminal
    // grows before they are decoded.
    if (display_.TooSmall()) DiscardKeys(false);
    return true;
  }
  if (n == 0 || (errno != EINTR && errno != EAGAIN)) end_(129);  // end of file or EIO: gone
  return false;
}

bool TerminalKeys::InputWaiting() {
  pollfd fd = {fd_, POLLIN, 0};
  return poll(&fd, 1, 0) > 0 && (fd.revents & (POLLIN | POLLHUP | POLLERR));
}

KeyPress TerminalKeys::Read(bool wait, bool mouseTaken) {
  for (;;) {
    HandleEvents();
    if (display_.TooSmall()) {
      wasTooSmall_ = true;
      DiscardKeys(false);
    } else {
      // Nothing typed while the notice was up reaches the program, not even
      // the start of a sequence.
      if (wasTooSmall_) decoder_.Clear();
      wasTooSmall_ = false;
      if (const KeyPress key = NextKey(false, mouseTaken); key.code) return key;
    }
    // Typed keys first, the picture when they are used up.
    if (InputWaiting() && ReadInput()) continue;
    display_.Present();

    pollfd fds[2] = {{fd_, POLLIN, 0}, {TerminalWakeFd(), POLLIN, 0}};
    const nfds_t count = fds[1].fd >= 0 ? 2 : 1;
    const int timeout = decoder_.Pending() ? escDelayMs_ : wait ? -1 : kPollMs;
    const int ready = poll(fds, count, timeout);
    if (ready < 0) {
      if (errno == EINTR) continue;
      end_(129);
    }
    if (ready == 0) {
      if (decoder_.Pending()) {
        if (display_.TooSmall()) {
          DiscardKeys(true);
        } else if (const KeyPress key = NextKey(true, mouseTaken); key.code) {
          return key;
        }
        continue;
      }
      if (!wait) return {};
      continue;
    }
    if (fds[0].revents & POLLNVAL) end_(129);
    if (fds[0].revents & (POLLIN | POLLHUP | POLLERR)) ReadInput();
  }
}
