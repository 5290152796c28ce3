#include "viewtext/key_mode.h"

#include <termios.h>
#include <unistd.h>

#include <csignal>

namespace {

// Signals that end the program; the terminal must be restored before they do.
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT};
constexpr int kEndingSignalCount = sizeof kEndingSignals / sizeof kEndingSignals[0];

// The key wait's state, one record. The modes and the descriptor are read by
// the signal handlers, so they are only set while the handlers are not
// installed; LeaveKeyMode puts everything back as at program start.
struct KeyModeState {
  termios savedModes{};
  termios keyModes{};
  int keyFd = -1;
  volatile std::sig_atomic_t keyModeOn = 0;
  struct sigaction previousActions[kEndingSignalCount] = {};
  bool handlerInstalled[kEndingSignalCount] = {};
  struct sigaction previousStopAction = {};
  bool stopHandlerInstalled = false;
};
KeyModeState state;

// tcsetattr, signal and raise are async-signal-safe.
void EndingSignalHandler(int sig) {
  if (state.keyModeOn != 0) {
    tcsetattr(state.keyFd, TCSANOW, &state.savedModes);
    state.keyModeOn = 0;
  }
  // The signal is blocked while this runs; it is taken again with the default action, so the
  // caller sees the program killed by it (a batch file stops on Ctrl-C as under DOS).
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

// A stop request from outside (the suspend key itself is a plain key here): the shell gets its
// terminal back as it was, and the key wait resumes in key mode.
void StopSignalHandler(int) {
  if (state.keyModeOn != 0) tcsetattr(state.keyFd, TCSANOW, &state.savedModes);
  std::raise(SIGSTOP);
  if (state.keyModeOn != 0) tcsetattr(state.keyFd, TCSANOW, &state.keyModes);
}

bool InstallHandler(int sig, void (*handler)(int), struct sigaction& previous) {
  struct sigaction action {};
  action.sa_handler = handler;
  sigemptyset(&action.sa_mask);
  for (int other : kEndingSignals) sigaddset(&action.sa_mask, other);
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
  if (isatty(fd) == 0 || tcgetattr(fd, &modes) != 0) return false;
  state.savedModes = modes;
  state.keyModes = modes;
  // The bytes as the terminal sends them (CR stays CR), one at a time, without echo. ISIG stays
  // on so that Ctrl-C raises SIGINT, but the suspend keys are read as keys: DOS had no such thing.
  state.keyModes.c_iflag &= ~static_cast<tcflag_t>(ICRNL | INLCR | IGNCR | ISTRIP);
  state.keyModes.c_lflag &= ~static_cast<tcflag_t>(ICANON | ECHO | ECHONL | IEXTEN);
  state.keyModes.c_cc[VMIN] = 1;
  state.keyModes.c_cc[VTIME] = 0;
  state.keyModes.c_cc[VSUSP] = _POSIX_VDISABLE;
#ifdef VDSUSP
  state.keyModes.c_cc[VDSUSP] = _POSIX_VDISABLE;
#endif
  state.keyFd = fd;

  for (int i = 0; i < kEndingSignalCount; ++i)
    state.handlerInstalled[i] =
        InstallHandler(kEndingSignals[i], EndingSignalHandler, state.previousActions[i]);
  state.stopHandlerInstalled = InstallHandler(SIGTSTP, StopSignalHandler, state.previousStopAction);

  state.keyModeOn = 1;
  // TCSANOW, not TCSAFLUSH: a key typed while the text was shown is still the key, as under DOS.
  if (tcsetattr(fd, TCSANOW, &state.keyModes) != 0) {
    LeaveKeyMode();
    return false;
  }
  return true;
}

void LeaveKeyMode() {
  if (state.keyModeOn != 0) {
    tcsetattr(state.keyFd, TCSANOW, &state.savedModes);
    state.keyModeOn = 0;
  }
  for (int i = 0; i < kEndingSignalCount; ++i) {
    if (state.handlerInstalled[i]) {
      sigaction(kEndingSignals[i], &state.previousActions[i], nullptr);
      state.handlerInstalled[i] = false;
    }
  }
  if (state.stopHandlerInstalled) {
    sigaction(SIGTSTP, &state.previousStopAction, nullptr);
    state.stopHandlerInstalled = false;
  }
  state.keyFd = -1;
}
