// Runs DOS commands in a real DOS emulator (Debian's dosbox), headless: a
// generated configuration mounts host folders as C: and D:, its autoexec
// runs the commands and exits. The emulator is killed when it overruns the
// timeout, so a command that waits for ever fails a test instead of hanging
// it.
#pragma once

#include <string>
#include <vector>

struct DosEmulatorRun {
  bool started = false;   // the emulator could be started
  bool finished = false;  // it ended by itself before the timeout
  int status = -1;        // its exit status when it finished
  std::string output;     // what it wrote on standard output and error
};

DosEmulatorRun RunInDosEmulator(const std::string& driveC, const std::string& driveD,
                                const std::vector<std::string>& commands, int timeoutMs);

// The emulator on configuration files of the caller's (a profile setup
// wrote), after one that makes it headless and silent; their autoexec runs.
DosEmulatorRun RunDosEmulatorOn(const std::vector<std::string>& configs, int timeoutMs);
