// viewtext started as a process with its standard output on a descriptor the test chooses (a
// file, /dev/full, a pipe), keys from a file, and standard error kept, for the tests of what it
// writes and how it ends.
#pragma once

#include <sys/types.h>

#include <functional>
#include <string>
#include <vector>

#include "tests/support/temp_dir.h"

struct ViewtextStart {
  std::vector<std::string> args;
  int outFd = -1;              // becomes its standard output
  std::string keys = "\r";     // its standard input, a file: what it reads of it is counted
  bool ignoreSigpipe = false;  // as a parent that ignores SIGPIPE passes that on to its children
  std::function<void(pid_t)> whileRunning = {};  // run once the program has started
};

struct ViewtextEnd {
  bool ended = false;  // within the deadline; a program still running then is killed
  int waitStatus = 0;  // as waitpid gives it
  std::string err;     // what it wrote to standard error
  off_t keysRead = -1;
};

ViewtextEnd RunViewtextProcess(const TempDir& dir, const ViewtextStart& start);

// The exit status, or -1 when the program did not exit by itself.
int ExitStatus(const ViewtextEnd& end);
