#include "setup/base/ending_signal.h"

#include <signal.h>

#include <csignal>
#include <cstdlib>

#include "setup/base/module_state.h"

namespace {
// A handler may read the list at any moment: a slot is filled before the
// count that makes it visible grows.
EndingSignalRoutine volatile routines[kEndingSignalRoutineMax] = {};
volatile std::sig_atomic_t routineCount = 0;

constexpr int kSteps = static_cast<int>(EndStep::kCount);
void (*volatile ordinarySteps[kSteps])() = {};
void (*volatile signalSteps[kSteps])() = {};
bool atExitRegistered = false;

const ModuleReset kReset([] {
  routineCount = 0;
  for (int i = 0; i < kSteps; ++i) {
    ordinarySteps[i] = nullptr;
    signalSteps[i] = nullptr;
  }
});

// Whatever ends the program by returning from main or calling exit still
// gives the terminal back and finishes the record.
void RunEndStepsAtExit() { RunEndSteps(); }

void RegisterAtExit() {
  if (atExitRegistered) return;
  atExitRegistered = true;
  std::atexit(RunEndStepsAtExit);
}

// The signals whose default action ends the process, as the terminal floor
// catches them, and the job-control ones that would hand the terminal over
// meanwhile.
void BlockEndingSignals() {
  sigset_t all;
  sigfillset(&all);
  sigdelset(&all, SIGSEGV);  // a fault must still reach its handler
  sigdelset(&all, SIGBUS);
  sigdelset(&all, SIGFPE);
  sigdelset(&all, SIGILL);
  sigprocmask(SIG_BLOCK, &all, nullptr);
}
}  // namespace

bool AddEndingSignalRoutine(EndingSignalRoutine routine) {
  for (int i = 0; i < routineCount; ++i)
    if (routines[i] == routine) return true;
  if (routineCount >= kEndingSignalRoutineMax) return false;
  routines[routineCount] = routine;
  routineCount = routineCount + 1;
  return true;
}

void RunEndingSignalRoutines() {
  const int count = routineCount;
  for (int i = 0; i < count; ++i)
    if (EndingSignalRoutine routine = routines[i]) routine();
}

void SetEndStep(EndStep step, void (*ordinary)()) {
  ordinarySteps[static_cast<int>(step)] = ordinary;
  if (ordinary) RegisterAtExit();
}

void SetEndStepOnSignal(EndStep step, void (*onSignal)()) {
  signalSteps[static_cast<int>(step)] = onSignal;
}

void RunEndSteps() {
  BlockEndingSignals();
  for (int i = static_cast<int>(EndStep::kRecord); i < kSteps; ++i) {
    void (*routine)() = ordinarySteps[i];
    ordinarySteps[i] = nullptr;
    signalSteps[i] = nullptr;
    if (routine) routine();
  }
}

void RunEndStepsOnSignal() {
  RunEndingSignalRoutines();
  for (int i = static_cast<int>(EndStep::kRecord); i < kSteps; ++i) {
    void (*routine)() = signalSteps[i];
    signalSteps[i] = nullptr;
    if (routine) routine();
  }
}
