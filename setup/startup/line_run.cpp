#include "setup/startup/line_run.h"

#include <cstdio>

#include "setup/base/terminate.h"
#include "setup/host/host_options.h"
#include "setup/startup/main_menu.h"
#include "setup/startup/run_start.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/ui/line_interface.h"

int RunLineInterface(const AnswerOptions& answers, const std::string& note) {
  std::string error;
  if (answers.use == AnswersUse::Record && !StartRecording(answers.file, &error))
    return StartFailed(error, 1);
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
