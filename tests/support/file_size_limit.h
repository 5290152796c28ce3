// A full disk, as far as the host is concerned: while the object lives, files
// this process writes stop growing at a few bytes (RLIMIT_FSIZE), and the
// limit signal is ignored, so a write comes up short the way DOS reports a
// full disk. The limit and the signal are put back when it goes away.
#pragma once

#include <sys/resource.h>

#include <csignal>

namespace testsupport {

class FileSizeLimit {
 public:
  explicit FileSizeLimit(rlim_t bytes) {
    if (getrlimit(RLIMIT_FSIZE, &saved_) != 0) return;
    savedSignal_ = std::signal(SIGXFSZ, SIG_IGN);
    rlimit small = saved_;
    small.rlim_cur = bytes;
    applied_ = setrlimit(RLIMIT_FSIZE, &small) == 0;
    if (!applied_) std::signal(SIGXFSZ, savedSignal_);
  }
  ~FileSizeLimit() { Lift(); }
  FileSizeLimit(const FileSizeLimit&) = delete;
  FileSizeLimit& operator=(const FileSizeLimit&) = delete;

  bool Applied() const { return applied_; }
  // Ends the limit before the object goes away.
  void Lift() {
    if (!applied_) return;
    setrlimit(RLIMIT_FSIZE, &saved_);
    std::signal(SIGXFSZ, savedSignal_);
    applied_ = false;
  }

 private:
  rlimit saved_{};
  void (*savedSignal_)(int) = SIG_DFL;
  bool applied_ = false;
};

}  // namespace testsupport
