/*
 * Wraps the terminfo library so that a missing capability comes back as null, -1, false or an
 * empty string. The look-ups read the library's current terminal, cur_term, so TerminfoLoad must
 * succeed first; TerminfoCheck fills that slot only for its probe.
 */
#include "setup/terminal/terminfo.h"

#include <term.h>

#include <cstdlib>

namespace {
// setupterm's success (OK, which only <curses.h> names).
constexpr int kLoaded = 0;
}  // namespace

bool TerminfoCheck(std::string* why, bool* lineOnly) {
  if (lineOnly) *lineOnly = false;
  const char* name = std::getenv("TERM");
  if (!name || !*name) {
    *why = "the TERM environment variable is not set";
    return false;
  }
  int error = 0;
  TERMINAL* saved = cur_term;
  // With an error pointer given, setupterm returns on failure instead of printing a message and
  // exiting.
  if (setupterm(name, 1, &error) != kLoaded) {
    *why = std::string("unknown terminal type \"") + name + "\"";
    return false;
  }
  // A full-screen program must be able to put the cursor anywhere: a dumb or
  // hard-copy terminal would get a scroll of garbage instead.
  const bool addressable = TerminfoString("cup") != nullptr && !TerminfoFlag("hc");
  // The capabilities must be read before this: it frees the probed description, then the earlier
  // one becomes current again.
  del_curterm(cur_term);
  set_curterm(saved);
  if (!addressable) {
    if (lineOnly) *lineOnly = true;
    *why = std::string("the terminal type \"") + name + "\" cannot move the cursor";
    return false;
  }
  return true;
}

bool TerminfoLoad(int fd) {
  int error = 0;
  return setupterm(nullptr, fd, &error) == kLoaded;
}

const char* TerminfoString(const char* name) {
  char* s = tigetstr(name);
  // tigetstr gives -1 for a name that is no string capability and null for an absent one.
  if (s == nullptr || s == reinterpret_cast<char*>(-1) || *s == '\0') return nullptr;
  return s;
}

int TerminfoNumber(const char* name) {
  const int n = tigetnum(name);
  return n >= 0 ? n : -1;
}

bool TerminfoFlag(const char* name) { return tigetflag(name) > 0; }

std::string WithoutPadding(const char* capability) {
  std::string out;
  for (const char* p = capability; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = p + 2;
      while (*end && ((*end >= '0' && *end <= '9') || *end == '.' || *end == '*' || *end == '/'))
        ++end;
      // "a$<5>b" becomes "ab", but "$<x>" stays as text because the scan stops at x.
      if (*end == '>') {
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

std::string TerminfoFormat(const std::string& capability, int a) {
  if (capability.empty()) return "";
  const char* s = tiparm(capability.c_str(), a);
  return s ? s : "";
}

std::string TerminfoFormat(const std::string& capability, int a, int b) {
  if (capability.empty()) return "";
  const char* s = tiparm(capability.c_str(), a, b);
  return s ? s : "";
}

// Positions count from 0, so the last of 24 rows is 23.
std::string TerminfoGoto(int row, int column) {
  const char* cup = TerminfoString("cup");
  return cup ? WithoutPadding(TerminfoFormat(cup, row, column).c_str()) : "";
}
