/*
 * Gives the terminal back to the shell when a signal stops or ends the program, and takes it again
 * on continue. The modes and byte strings this needs are copied into globals beforehand, where the
 * handlers can read them. A resize or resume also sets a flag and writes a byte to a pipe, so that
 * a key loop sleeping in poll() wakes, collects the flags and redraws in ordinary code.
 */
#include "setup/platform/terminal_signals.h"

#include <fcntl.h>
#include <signal.h>
#include <unistd.h>

#include <cerrno>
#include <cstring>

#include "setup/platform/held_stderr.h"

namespace {
// Fixed buffers: a handler cannot touch a std::string that ordinary code
// may be changing.
struct Bytes {
  char data[256];
  int length;
};

int ttyFd = -1;
termios shellModes{};
termios programModes{};
Bytes leaveBytes{};
Bytes enterBytes{};
Bytes showBytes{};
Bytes hideBytes{};
volatile sig_atomic_t cursorShown = 0;
volatile sig_atomic_t resized = 0;
volatile sig_atomic_t resumed = 0;
volatile sig_atomic_t left = 0;  // the shell has the terminal
int wakePipe[2] = {-1, -1};
bool installed = false;

constexpr int kSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGTSTP, SIGCONT, SIGWINCH};

void OnSignal(int sig);

void Catch(int sig) {
  struct sigaction sa {};
  sa.sa_handler = OnSignal;
  sigemptyset(&sa.sa_mask);
  // While one handler changes the terminal, no other may; SIGCONT must
  // still reach us inside the SIGTSTP handler.
  for (int s : kSignals)
    if (s != SIGCONT) sigaddset(&sa.sa_mask, s);
  sigaction(sig, &sa, nullptr);
}

// Anything past 256 bytes is cut off, and no terminating null is stored: length alone marks the
// end.
void Store(Bytes& to, const std::string& from) {
  const std::size_t n = from.size() < sizeof to.data ? from.size() : sizeof to.data;
  std::memcpy(to.data, from.data(), n);
  to.length = static_cast<int>(n);
}

void WriteAll(const Bytes& b) {
  for (int done = 0; done < b.length;) {
    const ssize_t w = write(ttyFd, b.data + done, static_cast<size_t>(b.length - done));
    if (w < 0 && errno == EINTR) continue;
    if (w <= 0) return;
    done += static_cast<int>(w);
  }
}

void Wake() {
  const char c = 0;
  // The pipe does not block, so a full one just refuses the byte; those already in it wake the
  // reader anyway.
  if (wakePipe[1] >= 0) (void)!write(wakePipe[1], &c, 1);
}

void EnterTerminalNow() {
  if (ttyFd < 0) return;
  tcsetattr(ttyFd, TCSADRAIN, &programModes);
  WriteAll(enterBytes);
  WriteAll(cursorShown ? showBytes : hideBytes);
  left = 0;
}

void OnSignal(int sig) {
  // The interrupted code may be about to test errno after its own call.
  const int savedErrno = errno;
  switch (sig) {
    case SIGWINCH:
      resized = 1;
      Wake();
      break;
    case SIGCONT:
      EnterTerminalNow();
      resumed = 1;
      Wake();
      break;
    case SIGTSTP: {
      LeaveTerminalNow();
      // The default action is what really stops the process. SIGTSTP is blocked while its handler
      // runs, so without the unblocking below the raise would stay pending.
      signal(SIGTSTP, SIG_DFL);
      sigset_t set;
      sigemptyset(&set);
      sigaddset(&set, SIGTSTP);
      sigprocmask(SIG_UNBLOCK, &set, nullptr);
      raise(SIGTSTP);  // stops here until SIGCONT
      Catch(SIGTSTP);
      if (left) EnterTerminalNow();  // continued without SIGCONT reaching us
      resumed = 1;
      Wake();
      break;
    }
    default:  // SIGINT, SIGTERM, SIGHUP: end without saving
      LeaveTerminalNow();
      ReleaseStderr();
      // The shell's convention for death by signal: SIGINT, number 2, gives 130.
      _exit(128 + sig);
  }
  errno = savedErrno;
}
}  // namespace

void SetTerminalHandover(const TerminalHandover& h) {
  ttyFd = h.fd;
  shellModes = h.shellModes;
  programModes = h.programModes;
  Store(leaveBytes, h.leave);
  Store(enterBytes, h.enter);
  Store(showBytes, h.showCursor);
  Store(hideBytes, h.hideCursor);
}

void SetHandoverCursorShown(bool shown) { cursorShown = shown ? 1 : 0; }

void InstallTerminalSignals() {
  if (installed) return;
  // Without a pipe both ends are -1: Wake writes nothing and the key loop polls the terminal
  // alone.
  if (wakePipe[0] < 0 && pipe2(wakePipe, O_NONBLOCK | O_CLOEXEC) != 0) wakePipe[0] = wakePipe[1] = -1;
  for (int s : kSignals) Catch(s);
  installed = true;
}

void RemoveTerminalSignals() {
  if (!installed) return;
  struct sigaction sa {};
  sa.sa_handler = SIG_DFL;
  sigemptyset(&sa.sa_mask);
  for (int s : kSignals) sigaction(s, &sa, nullptr);
  installed = false;
  ttyFd = -1;  // the terminal is the shell's for good
}

int TerminalWakeFd() { return wakePipe[0]; }

TerminalEvents TakeTerminalEvents() {
  char buffer[64];
  // Emptied before the flags are read: a signal landing in between leaves its byte for the next
  // poll.
  if (wakePipe[0] >= 0)
    while (read(wakePipe[0], buffer, sizeof buffer) > 0) {
    }
  TerminalEvents events{resized != 0, resumed != 0};
  resized = 0;
  resumed = 0;
  return events;
}

void LeaveTerminalNow() {
  // A second call does nothing until EnterTerminalNow clears left.
  if (ttyFd < 0 || left) return;
  WriteAll(leaveBytes);
  tcsetattr(ttyFd, TCSADRAIN, &shellModes);
  left = 1;
}
