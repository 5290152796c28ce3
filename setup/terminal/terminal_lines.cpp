/*
 * Decides for lines only once the terminfo check refuses; lineOnly then wins even over pipes.
 */
#include "setup/terminal/terminal_lines.h"

#include <unistd.h>

#include "setup/terminal/terminfo.h"

bool TerminalTakesLinesOnly(std::string* why) {
  bool lineOnly = false;
  if (TerminfoCheck(why, &lineOnly)) return false;
  return lineOnly || (isatty(STDIN_FILENO) && isatty(STDOUT_FILENO));
}
