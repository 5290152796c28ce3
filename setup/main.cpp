// The host's entry to setup: the host options, the terminal (or, replaying
// recorded answers, the headless screen), then the DOS program itself, which
// ends only through DosTerminate. --check reads the medium and ends.
#include <cstdio>
#include <string>

#include "setup/base/terminate.h"
#include "setup/check/medium_check.h"
#include "setup/host/answer_file.h"
#include "setup/host/host_options.h"
#include "setup/host/work_dir_lock.h"
#include "setup/startup/exit_to_dos.h"
#include "setup/startup/line_run.h"
#include "setup/startup/main_menu.h"
#include "setup/startup/run_start.h"
#include "setup/terminal/terminal.h"
#include "setup/terminal/terminal_lines.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/ui/answers.h"

namespace {
// The current directory on a read-only drive leaves nowhere to save, unless
// the Install switch makes the destination current first. A medium without
// SETUP.CFG is left to start-up, which says so.
bool RefusedOnReadOnlyDrive() {
  if (FindSwitch("Install") || !SetupCfgNotFoundHint().empty()) return false;
  const std::string refusal = ReadOnlyStartRefusal();
  if (refusal.empty()) return false;
  std::fputs(refusal.c_str(), stderr);
  return true;
}

// The product's own drive C: is made when it is not there yet (it may be the
// current directory), then the work directory is locked: one setup per
// directory, before anything is drawn, read or written. 0, or the status to
// end with.
int MakeDrivesAndLock() {
  std::string error;
  if (!CreateDefaultDrives(&error)) return StartFailed(error, 1);
  std::string workDir;
  if (LockWorkDirectory(&workDir) == WorkDirLock::Busy)
    return StartFailed("setup is already running in " + workDir, 2);
  return 0;
}

// No terminal: the program draws on the grid alone and takes every answer
// from the file.
int Replay(const std::string& file) {
  std::string error;
  if (!StartReplayingAnswers(file, &error)) return StartFailed(error, 2);
  if (const int status = MakeDrivesAndLock()) return status;
  IgnoreBrokenPipe();
  // As in a terminal: a file-size limit fails the write, an ending signal
  // first puts a driver's backup back.
  InstallEndingSignals();
  SetShutdownRoutine(EndReplay);
  MainMenu();
  return 0;
}
}  // namespace

int main(int argc, char** argv) {
  std::string error;
  TerminalOptions terminal;
  AnswerOptions answers;
  switch (ApplyHostOptions(argc, argv, &error, &terminal, &answers)) {
    case HostOptionsResult::Help:
      std::fputs(HostOptionsUsage(), stdout);
      return 0;
    case HostOptionsResult::Version:
      std::fputs("setup " PROGRAM_VERSION "\n", stdout);
      return 0;
    case HostOptionsResult::Error:
      StartFailed(error, 2);
      std::fputs("Try 'setup --help'.\n", stderr);
      return 2;
    case HostOptionsResult::Unreadable:
      return StartFailed(error, 2);
    case HostOptionsResult::Check:
      return CheckMedium(stdout);
    case HostOptionsResult::Ok:
      break;
  }
  // Nothing is made on disk nor written to the terminal before these checks.
  if (RefusedOnReadOnlyDrive()) return 2;
  if (answers.use == AnswersUse::Replay) return Replay(answers.file);
  if (terminal.plain || TerminalTakesLinesOnly(&error)) {
    if (const int status = MakeDrivesAndLock()) return status;
    return RunLineInterface(answers, error);
  }
  if (!TerminalAvailable(&error)) return StartFailed(error, 1);
  if (const int status = MakeDrivesAndLock()) return status;
  if (answers.use == AnswersUse::Record && !StartRecording(answers.file, &error))
    return StartFailed(error, 1);
  if (!TerminalStart(terminal, &error)) {
    DiscardRecordFile();
    return StartFailed(error, 1);
  }
  MainMenu();
}
