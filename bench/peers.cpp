/*
 * Finds which of the two peers can be run from /usr/bin and builds the command line that shows a
 * menu in one.
 */
#include "bench/peers.h"

#include <unistd.h>

std::vector<Peer> InstalledPeers() {
  std::vector<Peer> peers;
  for (const char* name : {"dialog", "whiptail"}) {
    const std::string path = std::string("/usr/bin/") + name;
    if (access(path.c_str(), X_OK) == 0) peers.push_back({name, path});
  }
  return peers;
}

PtyOptions PeerMenu(const Peer& peer, const std::string& title,
                    const std::vector<std::pair<std::string, std::string>>& entries, int height,
                    const std::string& cwd) {
  PtyOptions options{peer.program, {}, cwd};
  // The order is fixed: empty prompt, box rows, box columns, list rows, then the tag and item
  // pairs.
  options.args = {"--title", title, "--menu", "", "25", "80", std::to_string(height)};
  for (const auto& [tag, item] : entries) {
    options.args.push_back(tag);
    options.args.push_back(item);
  }
  return options;
}
