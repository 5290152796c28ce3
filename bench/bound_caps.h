// What the bound of bytes (screen_bound) knows of a terminal type: the
// lengths of its capabilities, read from its terminfo description.
#pragma once

#include <string>

struct BoundCaps {
  std::string type;
  // Lengths in bytes; 0 where the terminal lacks the capability.
  int cr = 0, home = 0, cud1 = 0, cuu1 = 0, cuf1 = 0, cub1 = 0;
  int el = 0, sgr0 = 0, bold = 0, rev = 0, op = 0;
  bool bce = false;
  bool hasCup = false, hasHpa = false, hasVpa = false;
  bool hasCud = false, hasCuu = false, hasCuf = false, hasCub = false;
  bool hasEch = false, hasRep = false;
  int colours = 0;
  // Whether bold, rev, setaf, setab and op are each one SGR sequence (CSI
  // ... m), sgr0 is one with at most the line-drawing set's end beside it,
  // and the terminal takes several parameters in one (its op or sgr): the
  // capabilities may then be joined into one sequence, as the frame writer
  // does. sgr0Sgr: the length of sgr0's SGR sequence alone.
  bool csiSgr = false;
  int sgr0Sgr = 0;
  // The formatted capabilities (kept to measure them).
  std::string cupCap, hpaCap, vpaCap, cudCap, cuuCap, cufCap, cubCap, echCap, repCap;
  std::string setafCap, setabCap;
  std::string downKey;  // what the Down key sends (kcud1)

  int Cup(int row, int column) const;
  int Hpa(int column) const;
  int Vpa(int row) const;
  int Cud(int n) const;
  int Cuu(int n) const;
  int Cuf(int n) const;
  int Cub(int n) const;
  int Ech(int n) const;
  // A character followed by n - 1 repeats of it.
  int Rep(int n) const;
  int Setaf(int colour) const;
  int Setab(int colour) const;
};

// False when the type is not described on this machine.
bool LoadBoundCaps(const std::string& type, BoundCaps* caps);
