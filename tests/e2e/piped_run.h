// Runs a real program with standard input, output and error as pipes (no
// terminal): the input is written in full and closed, the output and error
// are kept, and a program that takes longer than the timeout is killed.
#pragma once

#include <string>
#include <vector>

struct PipedRun {
  bool finished = false;  // false: killed at the timeout
  bool signaled = false;
  int code = 0;
  std::string out;
  std::string err;
};

// The program runs without TERM and COLUMNS, unless term names a TERM.
PipedRun RunPiped(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, const std::string& input, int timeoutMs = 60000,
                  const char* term = nullptr);
