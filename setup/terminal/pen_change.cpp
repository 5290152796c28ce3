#include "setup/terminal/pen_change.h"

// Curses, too, takes sgr0 to give the default colours.
std::string PenChange(const TerminalCaps& caps, const Pen& from, const Pen& to) {
  const bool colours = caps.colours > 0;
  auto addColours = [&](Pen f, std::string& s) {
    if (!colours) return true;
    if ((f.fg != to.fg && to.fg < 0) || (f.bg != to.bg && to.bg < 0)) {
      if (caps.op.empty()) return false;
      s += caps.op;
      f.fg = f.bg = -1;
    }
    if (f.fg != to.fg) s += CapWith(caps.setaf, to.fg);
    if (f.bg != to.bg) s += CapWith(caps.setab, to.bg);
    return true;
  };
  auto addAcs = [&](bool on, std::string& s) {
    if (on != to.acs) s += to.acs ? caps.smacs : caps.rmacs;
  };

  std::string reset = caps.sgr0;
  // sgr0 leaves the line-drawing set alone unless it holds rmacs.
  const bool acsAfterReset = reset.find(caps.rmacs) == std::string::npos && from.acs;
  if (to.bold) reset += caps.bold;
  if (to.reverse) reset += caps.rev;
  addColours(Pen{}, reset);
  addAcs(acsAfterReset, reset);

  if ((from.bold && !to.bold) || (from.reverse && !to.reverse)) return reset;
  std::string change;
  if (to.bold && !from.bold) change += caps.bold;
  if (to.reverse && !from.reverse) change += caps.rev;
  if (!addColours(from, change)) return reset;
  addAcs(from.acs, change);
  return change.size() <= reset.size() ? change : reset;
}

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
