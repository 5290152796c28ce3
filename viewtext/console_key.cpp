#include "viewtext/console_key.h"

#include <poll.h>
#include <unistd.h>

#include <cerrno>
#include <climits>
#include <cstdlib>

#include "viewtext/key_mode.h"

namespace {

constexpr int kEsc = 27;
constexpr int kDefaultEscDelay = 50;  // milliseconds
constexpr int kMaxSequenceBytes = 32;

std::optional<unsigned char> ReadByte(int fd) {
  unsigned char byte = 0;
  for (;;) {
    ssize_t got = read(fd, &byte, 1);
    if (got == 1) return byte;
    if (got < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

// The next byte when it arrives within delay milliseconds.
std::optional<unsigned char> ReadByteWithin(int fd, int delay) {
  pollfd waiting{fd, POLLIN, 0};
  for (;;) {
    int ready = poll(&waiting, 1, delay);
    if (ready > 0) return ReadByte(fd);
    if (ready < 0 && errno == EINTR) continue;
    return std::nullopt;
  }
}

// How long the rest of an escape sequence may take to arrive: ESCDELAY milliseconds, as curses
// programs take it, else a delay short enough that a lone Esc still answers at once.
int EscDelay() {
  const char* text = std::getenv("ESCDELAY");
  if (text == nullptr || *text == '\0') return kDefaultEscDelay;
  char* end = nullptr;
  long value = std::strtol(text, &end, 10);
  if (*end != '\0' || value < 0 || value > INT_MAX) return kDefaultEscDelay;
  return static_cast<int>(value);
}

// The continuation bytes of a UTF-8 character, so that no part of a non-ASCII key is left for
// the next program to read.
void SkipCharacterTail(int fd, unsigned char lead, int delay) {
  int tail = lead >= 0xF0 ? 3 : lead >= 0xE0 ? 2 : lead >= 0xC0 ? 1 : 0;
  for (; tail > 0; --tail) {
    std::optional<unsigned char> byte = ReadByteWithin(fd, delay);
    if (!byte || (*byte & 0xC0) != 0x80) return;
  }
}

// After an ESC from a terminal: a lone Esc, or the rest of the escape sequence of an extended
// key, read whole (CSI "ESC [ 1 1 ~", SS3 "ESC O P", the console's "ESC [ [ A", Alt+key "ESC x",
// and Alt with any of these, "ESC ESC [ A").
int ReadEscapeSequence(int fd) {
  const int delay = EscDelay();
  std::optional<unsigned char> byte = ReadByteWithin(fd, delay);
  if (!byte) return kEsc;
  for (int prefix = 0; *byte == kEsc && prefix < kMaxSequenceBytes; ++prefix) {
    byte = ReadByteWithin(fd, delay);
    if (!byte) return -kEsc;
  }
  if (*byte != '[' && *byte != 'O') {
    SkipCharacterTail(fd, *byte, delay);
    return -*byte;
  }
  const unsigned char introducer = *byte;
  for (int count = 0; count < kMaxSequenceBytes; ++count) {
    byte = ReadByteWithin(fd, delay);
    if (!byte) return -introducer;
    if (introducer == '[' && count == 0 && *byte == '[')
      continue;  // the Linux console's F1-F5: ESC [ [ A to ESC [ [ E
    // Parameter and intermediate bytes are 0x20-0x3F; the final byte 0x40-0x7E ends it.
    if (*byte >= 0x40 && *byte <= 0x7E) return -*byte;
    if (*byte < 0x20 || *byte > 0x3F) break;
  }
  return -introducer;
}

std::optional<int> ReadTerminalKey(int fd) {
  std::optional<unsigned char> byte = ReadByte(fd);
  if (!byte) return std::nullopt;
  // The Enter key sends CR (key mode turns off the ICRNL mapping); LF is Ctrl-J, another key,
  // as it is at the DOS console.
  if (*byte == '\r') return kEnterKey;
  if (*byte == kEsc) return ReadEscapeSequence(fd);
  SkipCharacterTail(fd, *byte, EscDelay());
  return *byte;
}

// Redirected input: one byte is one key, as DOS reads it; 0 and 224 are the lead bytes of an
// extended key, whose code is the negated next byte. LF counts as Enter as well as CR, because
// a line here ends in LF ("echo | viewtext FILE"). Bytes are read one at a time so that the
// input after the key is left to whoever reads it next.
std::optional<int> ReadRedirectedKey(int fd) {
  std::optional<unsigned char> byte = ReadByte(fd);
  if (!byte) return std::nullopt;
  if (*byte == 0 || *byte == 224) {
    std::optional<unsigned char> second = ReadByte(fd);
    return second ? -*second : 0;
  }
  if (*byte == '\r' || *byte == '\n') return kEnterKey;
  return *byte;
}

}  // namespace

std::optional<int> WaitConsoleKey(int fd) {
  if (!EnterKeyMode(fd)) return ReadRedirectedKey(fd);
  std::optional<int> key = ReadTerminalKey(fd);
  LeaveKeyMode();
  return key;
}
