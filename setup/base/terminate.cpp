#include "setup/base/terminate.h"

#include <cstdio>
#include <cstdlib>

#include "setup/base/ending_signal.h"
#include "setup/base/module_state.h"

namespace {
Terminator terminator = nullptr;

void DefaultExitHook(const char* message) {
  if (message) std::fprintf(stderr, "%s\n", message);
  DosTerminate(message ? 1 : 0);
}
}  // namespace

ExitRoutine ExitHook = DefaultExitHook;

const ModuleReset kReset([] {
  ExitHook = DefaultExitHook;
  terminator = nullptr;
});

void FatalExit(const char* message) {
  ExitHook(message);
  DosTerminate(1);  // the hook never returns; this is a backstop
}

void SetTerminator(Terminator t) { terminator = t; }
void SetShutdownRoutine(ShutdownRoutine routine) { SetEndStep(EndStep::kTerminal, routine); }
void SetClosingRoutine(ClosingRoutine routine) { SetEndStep(EndStep::kClosingLines, routine); }

void DosTerminate(int status) {
  // A pick still in progress is no pick: its driver's backup goes back, as a
  // signal ending the program would put it.
  RunEndingSignalRoutines();
  if (terminator) terminator(status);
  RunEndSteps();  // the rest of the end, in its order (ending_signal.h)
  std::fflush(stdout);
  std::exit(status);
}
