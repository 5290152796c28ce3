/*
 * Looks up a terminal type in terminfo and measures how many bytes its capabilities take.
 * LoadBoundCaps makes the type current, copies its strings into a BoundCaps and puts the previous
 * terminal back. The length methods then expand the kept strings with tiparm and count the bytes,
 * so they work after loading has ended.
 */
#include "bench/bound_caps.h"

#define NCURSES_WIDECHAR 1
#include <curses.h>
#include <term.h>

#include <climits>
#include <cstring>

namespace {

// Null means the capability is absent and -1 that the name is no string capability; both come back
// as an empty string.
std::string Str(const char* name) {
  char* s = tigetstr(name);
  if (s == nullptr || s == reinterpret_cast<char*>(-1)) return "";
  // Padding ($<n>) is never sent.
  std::string out;
  for (const char* p = s; *p; ++p) {
    if (p[0] == '$' && p[1] == '<') {
      const char* end = std::strchr(p, '>');
      if (end) {
        // The loop's own ++p then steps past the '>', so "ab$<5>c" gives "abc". A "$<" that is
        // never closed is kept as text.
        p = end;
        continue;
      }
    }
    out += *p;
  }
  return out;
}

// The length of a lacking capability: far above any real one, yet four of them still add up
// without overflowing an int.
constexpr int kNone = INT_MAX / 4;

int Formatted(const std::string& cap, int a) {
  if (cap.empty()) return kNone;
  const char* s = tiparm(cap.c_str(), a);
  return s ? static_cast<int>(std::strlen(s)) : kNone;
}

int Formatted(const std::string& cap, int a, int b) {
  if (cap.empty()) return kNone;
  const char* s = tiparm(cap.c_str(), a, b);
  return s ? static_cast<int>(std::strlen(s)) : kNone;
}

// The first character after the CSI that is neither digit nor ';' must be the final 'm'. So
// "\x1b[1m" and "\x1b[m" pass, while two sequences in a row fail at the first 'm'.
bool IsCsiSgr(const std::string& s) {
  return s.size() >= 3 && s[0] == '\x1b' && s[1] == '[' && s.back() == 'm' &&
         s.find_first_not_of("0123456789;", 2) == s.size() - 1;
}

}  // namespace

int BoundCaps::Cup(int row, int column) const { return Formatted(cupCap, row, column); }
int BoundCaps::Hpa(int column) const { return Formatted(hpaCap, column); }
int BoundCaps::Vpa(int row) const { return Formatted(vpaCap, row); }
int BoundCaps::Cud(int n) const { return Formatted(cudCap, n); }
int BoundCaps::Cuu(int n) const { return Formatted(cuuCap, n); }
int BoundCaps::Cuf(int n) const { return Formatted(cufCap, n); }
int BoundCaps::Cub(int n) const { return Formatted(cubCap, n); }
int BoundCaps::Ech(int n) const { return Formatted(echCap, n); }
int BoundCaps::Rep(int n) const { return Formatted(repCap, 'x', n); }
int BoundCaps::Setaf(int colour) const { return Formatted(setafCap, colour); }
int BoundCaps::Setab(int colour) const { return Formatted(setabCap, colour); }

bool LoadBoundCaps(const std::string& type, BoundCaps* caps) {
  int error = 0;
  // setupterm replaces cur_term, so the caller's terminal is kept here and restored at the end.
  TERMINAL* saved = cur_term;
  if (setupterm(type.c_str(), -1, &error) != OK) return false;
  BoundCaps c;
  c.type = type;
  c.cupCap = Str("cup");
  c.hpaCap = Str("hpa");
  c.vpaCap = Str("vpa");
  c.cudCap = Str("cud");
  c.cuuCap = Str("cuu");
  c.cufCap = Str("cuf");
  c.cubCap = Str("cub");
  c.echCap = Str("ech");
  c.repCap = Str("rep");
  c.setafCap = Str("setaf");
  c.setabCap = Str("setab");
  c.hasCup = !c.cupCap.empty();
  c.hasHpa = !c.hpaCap.empty();
  c.hasVpa = !c.vpaCap.empty();
  c.hasCud = !c.cudCap.empty();
  c.hasCuu = !c.cuuCap.empty();
  c.hasCuf = !c.cufCap.empty();
  c.hasCub = !c.cubCap.empty();
  c.hasEch = !c.echCap.empty();
  c.hasRep = !c.repCap.empty();
  c.cr = static_cast<int>(Str("cr").size());
  c.home = static_cast<int>(Str("home").size());
  c.cud1 = static_cast<int>(Str("cud1").size());
  c.cuu1 = static_cast<int>(Str("cuu1").size());
  c.cuf1 = static_cast<int>(Str("cuf1").size());
  c.cub1 = static_cast<int>(Str("cub1").size());
  c.el = static_cast<int>(Str("el").size());
  const std::string sgr0 = Str("sgr0"), bold = Str("bold"), rev = Str("rev");
  c.sgr0 = static_cast<int>(sgr0.size());
  c.bold = static_cast<int>(bold.size());
  c.rev = static_cast<int>(rev.size());
  c.op = static_cast<int>(Str("op").size());
  c.bce = tigetflag("bce") > 0;
  c.downKey = Str("kcud1");
  const int colours = tigetnum("colors");
  // Colours count only when both setaf and setab exist, so a nonzero count also means that neither
  // string is empty when csiSgr is worked out below.
  c.colours = colours > 0 && !c.setafCap.empty() && !c.setabCap.empty() ? colours : 0;
  const std::string rmacs = Str("rmacs"), op = Str("op"), sgr = Str("sgr");
  // Takes rmacs off either end of sgr0: with "\x1b(B" as rmacs, "\x1b(B\x1b[m" becomes "\x1b[m", 3
  // bytes instead of 6. The size test makes sure something is left.
  std::string sgr0Sgr = sgr0;
  if (!rmacs.empty() && sgr0.size() > rmacs.size()) {
    if (sgr0.compare(0, rmacs.size(), rmacs) == 0) sgr0Sgr = sgr0.substr(rmacs.size());
    if (sgr0.compare(sgr0.size() - rmacs.size(), rmacs.size(), rmacs) == 0)
      sgr0Sgr = sgr0.substr(0, sgr0.size() - rmacs.size());
  }
  const std::size_t csi = sgr.find("\x1b[0");
  const bool parameters = (IsCsiSgr(op) && op.find(';') != std::string::npos) ||
                          (csi != std::string::npos && sgr.find(';', csi) != std::string::npos);
  c.csiSgr = parameters && IsCsiSgr(bold) && IsCsiSgr(rev) && IsCsiSgr(sgr0Sgr) &&
             (c.colours == 0 || (IsCsiSgr(op) && IsCsiSgr(tiparm(c.setafCap.c_str(), 1)) &&
                                 IsCsiSgr(tiparm(c.setabCap.c_str(), 1))));
  c.sgr0Sgr = static_cast<int>(sgr0Sgr.size());
  // Frees this type's description before the saved one returns; c is unaffected, as Str copied the
  // strings.
  del_curterm(cur_term);
  set_curterm(saved);
  *caps = c;
  return true;
}
