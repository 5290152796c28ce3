// The host's entry to setup: the host options, the terminal, then the DOS
// program itself, which ends only through DosTerminate.
#include <cstdio>
#include <string>

#include "setup/platform/host_options.h"
#include "setup/platform/terminal.h"
#include "setup/startup/main_menu.h"

int main(int argc, char** argv) {
  std::string error;
  TerminalOptions terminal;
  switch (ApplyHostOptions(argc, argv, &error, &terminal)) {
    case HostOptionsResult::Help:
      std::fputs(HostOptionsUsage(), stdout);
      return 0;
    case HostOptionsResult::Version:
      std::fputs("setup " PROGRAM_VERSION "\n", stdout);
      return 0;
    case HostOptionsResult::Error:
      std::fprintf(stderr, "setup: %s\n", error.c_str());
      return 2;
    case HostOptionsResult::Ok:
      break;
  }
  // Nothing is made on disk nor written to the terminal before this check.
  if (!TerminalAvailable(&error)) {
    std::fprintf(stderr, "setup: %s\n", error.c_str());
    return 1;
  }
  if (!CreateDefaultDrives(&error)) {
    std::fprintf(stderr, "setup: %s\n", error.c_str());
    return 1;
  }
  if (!TerminalStart(terminal, &error)) {
    std::fprintf(stderr, "setup: %s\n", error.c_str());
    return 1;
  }
  MainMenu();
}
