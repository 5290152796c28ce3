// The menus the terminal figures measure: setup on the demo medium (its main
// menu, or a printer list reached from it), the same menus' entries for the
// peers, and the keys pressed in them with the bytes each brings.
#pragma once

#include <optional>
#include <string>
#include <utility>
#include <vector>

#include "bench/bound_caps.h"
#include "tests/support/pty_session.h"
#include "tests/support/temp_dir.h"

extern const char kMainMenuTitle[];
extern const char kPrinterTitle[];

// The demo medium's copies: the medium (CD-ROM D:) and a work folder (C:)
// holding the printer list, the demo's or the one given.
struct Demo {
  TempDir medium{"bench-medium-"};
  TempDir work{"bench-work-"};
  explicit Demo(const std::vector<std::string>& printers = {});
  // setup at its main menu (NOINIT) under the terminal type term. The
  // binary is this build's, or another one named by BENCH_SETUP (to measure
  // an older build with the same benchmark).
  PtyOptions Setup(const std::string& term = "xterm-256color") const;
};

// Waits for a menu's title, then for the terminal to be quiet.
bool MenuUp(PtySession& s, const char* title);
// From setup's main menu on to the printer list (Primary Printer).
bool OpenPrinterList(PtySession& s, const BoundCaps& caps);

// Bytes per key over presses presses, and the bounds of each: with the
// capabilities joined where the terminal allows (the bound), one at a time,
// and with SGR sequences made by hand.
struct KeyBytes {
  double ours = 0, bound = 0, separate = 0, byHand = 0;
};
std::optional<KeyBytes> PressKeys(PtySession& s, const std::string& key, int presses,
                                  const BoundCaps& caps);
// Presses a key that many times and waits for the terminal to be quiet.
void PressOften(PtySession& s, const std::string& key, int presses);

// The peers' entries (tag and item) for the main menu and for a list of
// printers.
std::vector<std::pair<std::string, std::string>> MainMenuEntries();
std::vector<std::pair<std::string, std::string>> PrinterEntries(
    const std::vector<std::string>& names);
