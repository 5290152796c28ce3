/*
 * Makes the named type current just long enough to read its capabilities, then frees it and puts
 * the caller's terminal back, so cur_term ends unchanged.
 */
#include "tests/terminal/terminal_type_caps.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include "setup/terminal/terminfo.h"

bool CapsOfTerminalType(const char* name, TerminalCaps* caps, std::string* start) {
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(name, -1, &error) != OK) return false;
  *caps = LoadTerminalCaps();
  if (start) *start = WithoutPadding(TerminfoString("enacs") ? TerminfoString("enacs") : "");
  del_curterm(cur_term);
  set_curterm(saved);
  return true;
}
