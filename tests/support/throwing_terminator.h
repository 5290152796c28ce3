// A terminator that throws instead of ending the process, so a test can see
// the program end (and with which status) and carry on.
#pragma once

#include "setup/base/terminate.h"

struct ProgramExited {
  int status;
};

inline void ThrowingTerminator(int status) { throw ProgramExited{status}; }
