#include "viewtext/key_mode.h"

#include <termios.h>
#include <unistd.h>
#include <csignal>

namespace {

// Signals that end the program; the terminal must be restored before they do.
constexpr int EndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int EndingSignalCount = sizeof EndingSignals / sizeof EndingSignals[0];

// Read by the signal handlers, so only set while the handlers are not installed.
termios SavedModes{};
termios KeyModes{};
int KeyFd = -1;
volatile std::sig_atomic_t KeyModeOn = 0;

struct sigaction PreviousActions[EndingSignalCount];
bool HandlerInstalled[EndingSignalCount];
struct sigaction PreviousStopAction;
bool StopHandlerInstalled = false;

// tcsetattr, signal and raise are async-signal-safe.
void EndingSignalHandler(int sig) {
  if (KeyModeOn != 0) {
    tcsetattr(KeyFd, TCSANOW, &SavedModes);
    KeyModeOn = 0;
  }
  // The signal is blocked while this runs; it is taken again with the default action, so the
  // caller sees the program killed by it (a batch file stops on Ctrl-C as under DOS).
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A stop request from outside (the suspend key itself is a plain key here): the shell gets its
// terminal back as it was, and the key wait resumes in key mode.
void StopSignalHandler(int) {
  if (KeyModeOn != 0) {
    tcsetattr(KeyFd, TCSANOW, &SavedModes);
  }
  std::raise(SIGSTOP);
  if (KeyModeOn != 0) {
    tcsetattr(KeyFd, TCSANOW, &KeyModes);
  }
}

bool InstallHandler(int sig, void (*handler)(int), struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : EndingSignals) {
    sigaddset(&action.sa_mask, other);
  }
  sigaddset(&action.sa_mask, SIGTSTP);
  action.sa_flags = SA_RESTART;
  if (sigaction(sig, nullptr, &previous) != 0 || previous.sa_handler == SIG_IGN) {
    // A signal the caller chose to ignore (nohup, a background job) stays ignored.
    return false;
  }
  return sigaction(sig, &action, nullptr) == 0;
}

}  // namespace

bool EnterKeyMode(int fd) {
  termios modes{};
  if (isatty(fd) == 0 || tcgetattr(fd, &modes) != 0) {
    return false;
  }
  SavedModes = modes;
  KeyModes = modes;
  // The bytes as the terminal sends them (CR stays CR), one at a time, without echo. ISIG stays
  // on so that Ctrl-C raises SIGINT, but the suspend keys are read as keys: DOS had no such thing.
  KeyModes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP);
  KeyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  KeyModes.c_cc[VMIN] = 1;
  KeyModes.c_cc[VTIME] = 0;
  KeyModes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  KeyModes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  KeyFd = fd;

  for (int i = 0; i < EndingSignalCount; ++i) {
    HandlerInstalled[i] = InstallHandler(EndingSignals[i], EndingSignalHandler, PreviousActions[i]);
  }
  StopHandlerInstalled = InstallHandler(SIGTSTP, StopSignalHandler, PreviousStopAction);

  KeyModeOn = 1;
  // TCSANOW, not TCSAFLUSH: a key typed while the text was shown is still the key, as under DOS.
  if (tcsetattr(fd, TCSANOW, &KeyModes) != 0) {
    LeaveKeyMode();
    return false;
  }
  return true;
}

void LeaveKeyMode() {
  if (KeyModeOn != 0) {
    tcsetattr(KeyFd, TCSANOW, &SavedModes);
    KeyModeOn = 0;
  }
  for (int i = 0; i < EndingSignalCount; ++i) {
    if (HandlerInstalled[i]) {
      sigaction(EndingSignals[i], &PreviousActions[i], nullptr);
      HandlerInstalled[i] = false;
    }
  }
  if (StopHandlerInstalled) {
    sigaction(SIGTSTP, &PreviousStopAction, nullptr);
    StopHandlerInstalled = false;
  }
  KeyFd = -1;
}
