// No core dumps from this process or the children it starts while the object
// lives (for tests that end programs with fault signals); the limit is put
// back as it was when it goes away. Only the soft limit is lowered: a hard
// limit lowered could not be raised again by an ordinary user.
#pragma once

#include <sys/resource.h>

namespace testsupport {

class NoCoreDumps {
 public:
  NoCoreDumps() {
    if (getrlimit(RLIMIT_CORE, &saved_) != 0) return;
    rlimit none = saved_;
    none.rlim_cur = 0;
    restore_ = setrlimit(RLIMIT_CORE, &none) == 0;
  }
  ~NoCoreDumps() {
    if (restore_) setrlimit(RLIMIT_CORE, &saved_);
  }
  NoCoreDumps(const NoCoreDumps&) = delete;
  NoCoreDumps& operator=(const NoCoreDumps&) = delete;

 private:
  rlimit saved_{};
  bool restore_ = false;
};

}  // namespace testsupport
