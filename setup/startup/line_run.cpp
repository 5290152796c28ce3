#include "setup/startup/line_run.h"

#include <sys/ioctl.h>
#include <unistd.h>

#include <cstdio>
#include <cstdlib>

#include "setup/base/ending_signal.h"
#include "setup/base/printable_text.h"
#include "setup/base/terminate.h"
#include "setup/host/host_options.h"
#include "setup/startup/main_menu.h"
#include "setup/startup/run_start.h"
#include "setup/terminal/terminal_session.h"
#include "setup/terminal/terminal_signals.h"
#include "setup/ui/line_interface.h"

namespace {
// The width the full screen would take: COLUMNS, else the terminal's window
// (standard output, then standard input), else 80.
int Columns() {
  winsize size{};
  int kernel = 0;
  for (int fd : {STDOUT_FILENO, STDIN_FILENO})
    if (kernel == 0 && ioctl(fd, TIOCGWINSZ, &size) == 0) kernel = size.ws_col;
  return ChooseTerminalSize({0, kernel}, {0, SizeFromEnvironment(std::getenv("COLUMNS"))}, {0, 0})
      .columns;
}

}  // namespace

int RunLineInterface(const AnswerOptions& answers, const std::string& note) {
  std::string error;
  if (answers.use == AnswersUse::Record && !StartRecording(answers.file, &error))
    return StartFailed(error, 1);
  // As in the full screen: a file-size limit fails the write, and an ending
  // signal puts a driver's backup back and the record in place first. The
  // job-control keys stay the shell's: the lines are read in its own modes.
  InstallEndingSignals();
  // The leaving line is the kLeaving step of an end by a signal, after the
  // record is put in place (ending_signal.h).
  SetEndStepOnSignal(EndStep::kLeaving, SayLeavingLineOnSignal);
  StartLineInterface(Columns);
  if (!note.empty())
    TellLine(("setup: " + PrintableText(note) +
              ", so setup writes its screens as lines of text (as with --plain).")
                 .c_str());
  SetShutdownRoutine(EndLineInterface);
  MainMenu();
  return 0;
}
