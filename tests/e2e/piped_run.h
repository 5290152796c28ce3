// Runs a real program with standard input, output and error as pipes (no
// terminal): the input is written in full and closed, the output and error
// are kept, and a program that takes longer than the timeout is killed.
#pragma once

#include <string>
#include <utility>
#include <vector>

struct PipedRun {
  bool finished = false;  // false: killed at the timeout
  bool signaled = false;
  int code = 0;
  std::string out;
  std::string err;
};

// The program gets a home of its own, made for the run and removed after it
// (HOME, XDG_CONFIG_HOME and XDG_DATA_HOME in it, so that nothing it writes
// there lands in the user's), and without TERM and COLUMNS; env sets variables
// after that.
using PipedEnv = std::vector<std::pair<std::string, std::string>>;
PipedRun RunPiped(const std::string& program, const std::vector<std::string>& args,
                  const std::string& cwd, const std::string& input, int timeoutMs = 60000,
                  const PipedEnv& env = {});
