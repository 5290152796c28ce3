/*
 * Reads the terminal's description into one TerminalCaps and fills the numbers into its
 * parameterised strings on demand. Each string passes through Cap, which strips the padding and
 * turns a missing capability into "", so that callers test for empty and not for null. The
 * line-drawing table, the colour count and sgrParameters are worked out from several capabilities
 * together.
 */
#include "setup/terminal/terminal_caps.h"

#include "setup/terminal/terminfo.h"

namespace {

std::string Cap(const char* name) {
  const char* s = TerminfoString(name);
  return s ? WithoutPadding(s) : "";
}

// op as one SGR sequence of two parameters (ESC [ 39;49 m), or sgr writing
// its attributes as the parameters of one (ESC [ 0 ... ;1 ... m).
bool TakesSgrParameters(const std::string& op, const std::string& sgr) {
  // The first byte after ESC [ that is no digit or semicolon must be the last one: in ESC [ 39;49
  // m it is the m at index 7 of 8 bytes. Anything following that m would fail the test.
  const bool opJoined = op.size() > 3 && op.compare(0, 2, "\x1b[") == 0 && op.back() == 'm' &&
                        op.find(';') != std::string::npos &&
                        op.find_first_not_of("0123456789;", 2) == op.size() - 1;
  const std::size_t csi = sgr.find("\x1b[0");
  return opJoined || (csi != std::string::npos && sgr.find(";", csi) != std::string::npos &&
                      sgr.find('m', csi) != std::string::npos);
}

}  // namespace

TerminalCaps LoadTerminalCaps() {
  TerminalCaps caps;
  caps.cup = Cap("cup");
  caps.hpa = Cap("hpa");
  caps.vpa = Cap("vpa");
  caps.cuf = Cap("cuf");
  caps.cub = Cap("cub");
  caps.cud = Cap("cud");
  caps.cuu = Cap("cuu");
  caps.cuf1 = Cap("cuf1");
  caps.cub1 = Cap("cub1");
  caps.cud1 = Cap("cud1");
  caps.cuu1 = Cap("cuu1");
  caps.cr = Cap("cr");
  caps.home = Cap("home");
  caps.el = Cap("el");
  caps.ech = Cap("ech");
  caps.clear = Cap("clear");
  caps.sgr0 = Cap("sgr0");
  caps.bold = Cap("bold");
  caps.rev = Cap("rev");
  caps.setaf = Cap("setaf");
  caps.setab = Cap("setab");
  caps.op = Cap("op");
  caps.smacs = Cap("smacs");
  caps.rmacs = Cap("rmacs");
  caps.civis = Cap("civis");
  caps.cnorm = Cap("cnorm");
  // acsc is a run of pairs, letter then the terminal's own character; an odd last byte is ignored.
  // Without both smacs and rmacs the table stays all 0, since the set could not be switched on and
  // off again.
  if (!caps.smacs.empty() && !caps.rmacs.empty())
    if (const char* acsc = TerminfoString("acsc"))
      for (const char* p = acsc; p[0] && p[1]; p += 2)
        if (static_cast<unsigned char>(p[0]) < 128)
          caps.acs[static_cast<unsigned char>(p[0])] = p[1];
  const int colours = TerminfoNumber("colors");
  if (colours > 0 && !caps.setaf.empty() && !caps.setab.empty()) caps.colours = colours;
  caps.am = TerminfoFlag("am");
  caps.xenl = TerminfoFlag("xenl");
  caps.bce = TerminfoFlag("bce");
  caps.msgr = TerminfoFlag("msgr");
  caps.sgrParameters = TakesSgrParameters(caps.op, Cap("sgr"));
  return caps;
}

std::string CapWith(const std::string& cap, int a) { return TerminfoFormat(cap, a); }

std::string CapWith(const std::string& cap, int a, int b) { return TerminfoFormat(cap, a, b); }
