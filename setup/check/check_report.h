// What --check found: one problem a line, "FILE:LINE: message", or
// "FILE: message" where no line applies.
#pragma once

#include <cstdio>
#include <string>
#include <vector>

struct Problem {
  std::string file;  // as DOS names it on the medium: SETUP.CFG, DSND8.DRV
  int line = 0;      // from 1; 0 where no line applies
  std::string message;
};

using Problems = std::vector<Problem>;

// Each problem on its line, then the count line naming where the medium is.
void PrintProblems(const Problems& problems, const std::string& mediumHost, std::FILE* out);
