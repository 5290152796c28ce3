// A signal's action changed for as long as the object lives, and put back as
// it was when it goes away, so that no test leaves the test process with a
// signal ignored (every child started later would inherit it).
#pragma once

#include <signal.h>

namespace testsupport {

class ScopedSignal {
 public:
  ScopedSignal(int sig, void (*handler)(int)) : sig_(sig) {
    struct sigaction action {};
    action.sa_handler = handler;
    sigemptyset(&action.sa_mask);
    restore_ = sigaction(sig, &action, &saved_) == 0;
  }
  ~ScopedSignal() {
    if (restore_) sigaction(sig_, &saved_, nullptr);
  }
  ScopedSignal(const ScopedSignal&) = delete;
  ScopedSignal& operator=(const ScopedSignal&) = delete;

 private:
  int sig_;
  struct sigaction saved_ {};
  bool restore_ = false;
};

}  // namespace testsupport
