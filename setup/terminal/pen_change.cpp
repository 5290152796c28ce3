#include "setup/terminal/pen_change.h"

#include <vector>

namespace {

// ESC [ params m, the params digits and semicolons alone: one SGR sequence,
// which sets its parameters in order, so that two of them written back to
// back do what one does with the parameters of both joined by ';'
// (ECMA-48). An empty parameter is 0, as sgr0's own ESC [ m has it, so that
// sgr0 joined to bold is ESC [ ;1 m.
bool IsSgr(const std::string& s) {
  return s.size() >= 3 && s[0] == '\x1b' && s[1] == '[' && s.back() == 'm' &&
         s.find_first_not_of("0123456789;", 2) == s.size() - 1;
}

// The capabilities of one change of pen, in order, and the bytes they make:
// runs of SGR sequences joined into one where the terminal takes several
// parameters in one.
class Sequence {
 public:
  explicit Sequence(bool join) : join_(join) {}
  void Add(const std::string& cap) {
    if (!cap.empty()) caps_.push_back(cap);
  }
  std::string Bytes() const {
    std::string out;
    std::string params;
    int joined = 0;
    auto flush = [&] {
      if (joined > 0) out += "\x1b[" + params + "m";
      params.clear();
      joined = 0;
    };
    for (const std::string& cap : caps_) {
      if (!join_ || !IsSgr(cap)) {
        flush();
        out += cap;
        continue;
      }
      if (joined++ > 0) params += ';';
      params.append(cap, 2, cap.size() - 3);
    }
    flush();
    return out;
  }

 private:
  bool join_;
  std::vector<std::string> caps_;
};

// sgr0 without the line-drawing set's end it holds (linux: ESC [ m SI; xterm:
// ESC ( B ESC [ m), for when that set is off already: "" when sgr0 is not an
// SGR sequence and rmacs.
std::string Sgr0WithoutRmacs(const TerminalCaps& caps) {
  const std::string& s = caps.sgr0;
  const std::string& r = caps.rmacs;
  if (r.empty() || s.size() <= r.size()) return "";
  if (s.compare(0, r.size(), r) == 0 && IsSgr(s.substr(r.size()))) return s.substr(r.size());
  if (s.compare(s.size() - r.size(), r.size(), r) == 0 && IsSgr(s.substr(0, s.size() - r.size())))
    return s.substr(0, s.size() - r.size());
  return "";
}

// Bytes from pen from to pen to: the changes alone where nothing has to be
// turned off, else (or where it is shorter) every attribute off and the new
// ones on. Curses, too, takes sgr0 to give the default colours.
std::string PenChange(const TerminalCaps& caps, const Pen& from, const Pen& to) {
  const bool colours = caps.colours > 0;
  auto addColours = [&](Pen f, Sequence& s) {
    if (!colours) return true;
    if ((f.fg != to.fg && to.fg < 0) || (f.bg != to.bg && to.bg < 0)) {
      if (caps.op.empty()) return false;
      s.Add(caps.op);
      f.fg = f.bg = -1;
    }
    if (f.fg != to.fg) s.Add(CapWith(caps.setaf, to.fg));
    if (f.bg != to.bg) s.Add(CapWith(caps.setab, to.bg));
    return true;
  };
  auto addAcs = [&](bool on, Sequence& s) {
    if (on != to.acs) s.Add(to.acs ? caps.smacs : caps.rmacs);
  };

  Sequence reset(caps.sgrParameters);
  // sgr0 leaves the line-drawing set alone unless it holds rmacs; where the
  // set is off already, sgr0's rmacs does nothing and is left out.
  const std::string sgr0 = from.acs ? "" : Sgr0WithoutRmacs(caps);
  reset.Add(sgr0.empty() ? caps.sgr0 : sgr0);
  const bool acsAfterReset = caps.sgr0.find(caps.rmacs) == std::string::npos && from.acs;
  if (to.bold) reset.Add(caps.bold);
  if (to.reverse) reset.Add(caps.rev);
  addColours(Pen{}, reset);
  addAcs(acsAfterReset, reset);
  std::string resetBytes = reset.Bytes();

  if ((from.bold && !to.bold) || (from.reverse && !to.reverse)) return resetBytes;
  Sequence change(caps.sgrParameters);
  if (to.bold && !from.bold) change.Add(caps.bold);
  if (to.reverse && !from.reverse) change.Add(caps.rev);
  if (!addColours(from, change)) return resetBytes;
  addAcs(from.acs, change);
  std::string changeBytes = change.Bytes();
  return changeBytes.size() <= resetBytes.size() ? changeBytes : resetBytes;
}

}  // namespace

void SetPen(const TerminalCaps& caps, ShownTerminal& terminal, const Pen& pen, std::string& out) {
  if (terminal.penKnown && terminal.pen == pen) return;
  if (terminal.penKnown) {
    out += PenChange(caps, terminal.pen, pen);
  } else {
    // Unknown: everything off first, and the line-drawing set off for sure.
    Pen from;
    from.acs = true;
    from.bold = from.reverse = true;
    out += PenChange(caps, from, pen);
  }
  terminal.pen = pen;
  terminal.penKnown = true;
}
