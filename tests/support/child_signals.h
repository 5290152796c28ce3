// What a child process of a test starts with, whatever the test program was
// started with or has changed meanwhile: every signal at its default action
// and none blocked, as a program started from an interactive shell has them.
// A program keeps a signal that was ignored at its start ignored (as under
// nohup), so an ignore left over in the test process would change what the
// child does. Called between fork and exec: only async-signal-safe calls.
#pragma once

#include <signal.h>

#include <span>

namespace testsupport {

// ignored: the signals the child is to start with ignored, on purpose.
inline void StartWithDefaultSignals(std::span<const int> ignored = {}) {
  struct sigaction action {};
  sigemptyset(&action.sa_mask);
  for (int sig = 1; sig < NSIG; ++sig) {
    action.sa_handler = SIG_DFL;
    for (const int keep : ignored)
      if (keep == sig) action.sa_handler = SIG_IGN;
    // SIGKILL, SIGSTOP and the C library's own signals refuse: they are never
    // ignored anyway.
    sigaction(sig, &action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace testsupport
