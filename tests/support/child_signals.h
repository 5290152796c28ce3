// What a child process of a test starts with, whatever the test program was
// started with or has changed meanwhile: no signal ignored and none blocked,
// as a program started from an interactive shell has them. A program keeps a
// signal that was ignored at its start ignored (as under nohup), so an ignore
// left over in the test process would change what the child does. Handlers
// are left alone: exec sets them back to the default anyway, and a child that
// runs on without exec keeps the sanitizer's. Called between fork and exec:
// only async-signal-safe calls.
#pragma once

#include <signal.h>

#include <span>

namespace testsupport {

// ignored: the signals the child is to start with ignored, on purpose.
inline void StartWithDefaultSignals(std::span<const int> ignored = {}) {
  for (int sig = 1; sig < NSIG; ++sig) {
    struct sigaction now {};
    if (sigaction(sig, nullptr, &now) != 0) continue;  // the C library's own
    bool ignore = false;
    for (const int keep : ignored) ignore = ignore || keep == sig;
    const bool ignoredNow = !(now.sa_flags & SA_SIGINFO) && now.sa_handler == SIG_IGN;
    if (ignore == ignoredNow) continue;
    struct sigaction action {};
    action.sa_handler = ignore ? SIG_IGN : SIG_DFL;
    sigemptyset(&action.sa_mask);
    sigaction(sig, &action, nullptr);
  }
  sigset_t none;
  sigemptyset(&none);
  sigprocmask(SIG_SETMASK, &none, nullptr);
}

}  // namespace testsupport
