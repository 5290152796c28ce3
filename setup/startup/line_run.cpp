#include "setup/startup/line_run.h"

#include <csignal>
#include <cstdio>
#include <cstdlib>

#include "setup/base/terminate.h"
#include "setup/host/answer_file.h"
#include "setup/host/host_options.h"
#include "setup/startup/main_menu.h"
#include "setup/ui/answers.h"
#include "setup/ui/line_interface.h"

namespace {
constexpr int kEndingSignals[] = {SIGINT, SIGTERM, SIGHUP, SIGQUIT, SIGPIPE, SIGUSR1, SIGUSR2};

int Fail(const std::string& error, int status) {
  std::fprintf(stderr, "setup: %s\n", error.c_str());
  return status;
}

// A record is put in place however the run ends, then the signal ends the
// program as it would have.
void OnEndingSignal(int sig) {
  FinishRecordFile();
  std::signal(sig, SIG_DFL);
  std::raise(sig);
}

void CatchEndingSignals() {
  for (int sig : kEndingSignals) {
    struct sigaction old {};
    sigaction(sig, nullptr, &old);
    if (old.sa_handler == SIG_IGN) continue;  // ignored when setup started (nohup)
    struct sigaction action {};
    action.sa_handler = OnEndingSignal;
    sigemptyset(&action.sa_mask);
    action.sa_flags = SA_RESTART;
    sigaction(sig, &action, nullptr);
  }
}
}  // namespace

int RunLineInterface(const AnswerOptions& answers, const std::string& note) {
  std::string error;
  if (!CreateDefaultDrives(&error)) return Fail(error, 1);
  if (answers.use == AnswersUse::Record) {
    if (!StartRecordingAnswers(answers.file, &error)) return Fail(error, 1);
    std::atexit(FinishAnswers);
    CatchEndingSignals();
  }
  StartLineInterface();
  if (!note.empty())
    std::printf("setup: %s, so setup writes its screens as lines of text (as with --plain).\n",
                note.c_str());
  SetShutdownRoutine(EndLineInterface);
  MainMenu();
  return 0;
}
