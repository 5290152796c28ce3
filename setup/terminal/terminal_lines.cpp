/*
 * Answers false for redirected input or output before terminfo is consulted, leaving *why
 * untouched.
 */
#include "setup/terminal/terminal_lines.h"

#include <unistd.h>

#include "setup/terminal/terminfo.h"

bool TerminalTakesLinesOnly(std::string* why) {
  if (!isatty(STDIN_FILENO) || !isatty(STDOUT_FILENO)) return false;
  return !TerminfoCheck(why);
}
