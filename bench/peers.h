// The peers of the terminal figures: dialog and whiptail showing the same
// menus as setup in the same 80x25 terminal.
#pragma once

#include <string>
#include <vector>

#include "tests/support/pty_session.h"

struct Peer {
  std::string name;     // "dialog", "whiptail"
  std::string program;  // its path
};

// The peers installed on this machine (scripts/bench installs them).
std::vector<Peer> InstalledPeers();

// A menu of entries (shown as tag and item) titled title, as large as the
// program's own: the main menu, or a list that scrolls.
PtyOptions PeerMenu(const Peer& peer, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>& entries, int height,
                    const std::string& cwd);
