// What the frame writer needs to know of the terminal: the capabilities it
// draws with, read once from the terminal's description.
#pragma once

#include <string>

// Capabilities are kept as written to the terminal, padding left out; an
// empty string is one the terminal lacks.
struct TerminalCaps {
  std::string cup;           // cursor to (row, column)
  std::string hpa;           // cursor to a column of its row
  std::string vpa;           // cursor to a row, its column kept
  std::string cuf, cub;      // cursor right or left n columns
  std::string cud, cuu;      // cursor down or up n rows
  std::string cuf1, cub1;    // cursor right or left one column
  std::string cud1, cuu1;    // cursor down or up one row
  std::string cr;            // cursor to column 0
  std::string home;          // cursor to the top-left corner
  std::string el;            // blank to the end of the row
  std::string ech;           // blank n cells, the cursor kept
  std::string clear;         // blank the screen, cursor home
  std::string sgr0;          // every attribute off, the default colours
  std::string bold, rev;     // one attribute on
  std::string setaf, setab;  // a foreground or background colour
  std::string op;            // the default colours
  std::string smacs, rmacs;  // the line-drawing set on and off
  std::string civis, cnorm;  // the cursor hidden and shown
  // The terminal's character for each VT100 line-drawing letter, 0 where it
  // has none (from acsc).
  char acs[128] = {};
  int colours = 0;    // 0 without setaf and setab
  bool am = false;    // writing the last column wraps the cursor
  bool xenl = false;  // ... only when the next character comes
  bool bce = false;   // blanks take the current background
  bool msgr = false;  // the cursor may move with attributes on
  // The terminal takes several parameters in one SGR sequence (ESC [ a;b m),
  // as its own description writes them (op, sgr): SGR capabilities written
  // one after another may then be joined into one.
  bool sgrParameters = false;
};

// The capabilities of the loaded terminal description (TerminfoLoad).
TerminalCaps LoadTerminalCaps();

// A parameterised capability with its numbers filled in ("" for a missing
// one).
std::string CapWith(const std::string& cap, int a);
std::string CapWith(const std::string& cap, int a, int b);
