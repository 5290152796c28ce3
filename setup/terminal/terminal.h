// The user's terminal as the program's screen and keyboard: what main needs.
#pragma once

#include <string>

// Standard input and output are a terminal whose description can be loaded.
// Writes nothing; on failure *why is a sentence for the user.
bool TerminalAvailable(std::string* why);

struct TerminalOptions {
  bool mouse = true;   // report clicks and the wheel where the terminal can
  bool plain = false;  // no full screen: the line interface (--plain)
};

// Takes the terminal: full screen, raw keys, mouse reporting, the signal
// handlers, and standard error held until the end. From here the grid is on the screen and
// keys come from the terminal. DosTerminate gives the terminal back and
// leaves the final screen's text in the shell.
bool TerminalStart(const TerminalOptions& options, std::string* why);
