#include "setup/terminal/terminfo.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <cstdlib>

bool TerminfoCheck(std::string* why) {
  const char* name = std::getenv("TERM");
  if (!name || !*name) {
    *why = "the TERM environment variable is not set";
    return false;
  }
  int error = 0;
  TERMINAL* saved = cur_term;
  if (setupterm(name, 1, &error) != OK) {
    *why = std::string("unknown terminal type \"") + name + "\"";
    return false;
  }
  // A full-screen program must be able to put the cursor anywhere: a dumb or
  // hard-copy terminal would get a scroll of garbage instead.
  const bool addressable = TerminfoString("cup") != nullptr && tigetflag("hc") <= 0;
  del_curterm(cur_term);
  set_curterm(saved);
  if (!addressable) {
    *why = std::string("the terminal type \"") + name + "\" cannot move the cursor";
    return false;
  }
  return true;
}

const char* TerminfoString(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
}

std::string WithoutPadding(const char* capability) {
  std::string out;
  for (const char* p = capability; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end && ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/'))
        ++end;
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string TerminfoGoto(int row, int column) {
  const char* cup = TerminfoString("cup");
  if (!cup) return "";
  const char* s = tiparm(cup, row, column);
  return s ? WithoutPadding(s) : "";
}
