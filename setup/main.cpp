// The host's entry to setup: the host options, the terminal (or, replaying
// recorded answers, the headless screen), then the DOS program itself, which
// ends only through DosTerminate.
#include <cstdio>
#include <cstdlib>
#include <string>

#include "setup/base/terminate.h"
#include "setup/host/answer_file.h"
#include "setup/host/host_options.h"
#include "setup/startup/line_run.h"
#include "setup/startup/main_menu.h"
#include "setup/terminal/terminal.h"
#include "setup/terminal/terminal_lines.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/ui/answers.h"

namespace {
int Fail(const std::string& error, int status) {
  std::fprintf(stderr, "setup: %s\n", error.c_str());
  return status;
}

void FinishRecordOnSignal() { FinishRecordFile(); }

// No terminal: the program draws on the grid alone and takes every answer
// from the file.
int Replay(const std::string& file) {
  std::string error;
  if (!StartReplayingAnswers(file, &error)) return Fail(error, 2);
  if (!CreateDefaultDrives(&error)) return Fail(error, 1);
  IgnoreBrokenPipe();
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
      return Fail(error, 2);
    case HostOptionsResult::Ok:
      break;
  }
  if (answers.use == AnswersUse::Replay) return Replay(answers.file);
  if (terminal.plain || TerminalTakesLinesOnly(&error)) return RunLineInterface(answers, error);
  // Nothing is made on disk nor written to the terminal before this check.
  if (!TerminalAvailable(&error)) return Fail(error, 1);
  if (!CreateDefaultDrives(&error)) return Fail(error, 1);
  if (answers.use == AnswersUse::Record) {
    if (!StartRecordingAnswers(answers.file, &error)) return Fail(error, 1);
    std::atexit(FinishAnswers);
    SetEndingSignalRoutine(FinishRecordOnSignal);
  }
  if (!TerminalStart(terminal, &error)) {
    DiscardRecordFile();
    return Fail(error, 1);
  }
  MainMenu();
}
