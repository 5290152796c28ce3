#include "setup/startup/line_run.h"

#include <cstdio>
#include <cstdlib>

#include "setup/base/terminate.h"
#include "setup/host/answer_file.h"
#include "setup/host/host_options.h"
#include "setup/startup/main_menu.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/ui/answers.h"
#include "setup/ui/line_interface.h"

namespace {
int Fail(const std::string& error, int status) {
  std::fprintf(stderr, "setup: %s\n", error.c_str());
  return status;
}

void FinishRecordOnSignal() { FinishRecordFile(); }
}  // namespace

int RunLineInterface(const AnswerOptions& answers, const std::string& note) {
  std::string error;
  if (!CreateDefaultDrives(&error)) return Fail(error, 1);
  if (answers.use == AnswersUse::Record) {
    if (!StartRecordingAnswers(answers.file, &error)) return Fail(error, 1);
    std::atexit(FinishAnswers);
    SetEndingSignalRoutine(FinishRecordOnSignal);
  }
  // As in the full screen: a file-size limit fails the write, and an ending
  // signal puts a driver's backup back and the record in place first. The
  // job-control keys stay the shell's: the lines are read in its own modes.
  InstallEndingSignals();
  StartLineInterface();
  if (!note.empty())
    std::printf("setup: %s, so setup writes its screens as lines of text (as with --plain).\n",
                note.c_str());
  SetShutdownRoutine(EndLineInterface);
  MainMenu();
  return 0;
}
