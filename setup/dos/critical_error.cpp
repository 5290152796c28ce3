/*
 * Holds one routine pointer for the whole program: registering swaps it and returns the old one,
 * so a caller can restore it, and raising passes its arguments through unchanged.
 */
#include "setup/dos/critical_error.h"

#include "setup/base/module_state.h"

namespace {
CriticalErrorRoutine current = nullptr;
const ModuleReset kReset([] { current = nullptr; });
}  // namespace

CriticalErrorRoutine SetCriticalErrorRoutine(CriticalErrorRoutine routine) {
  CriticalErrorRoutine previous = current;
  current = routine;
  return previous;
}

CriticalErrorRoutine GetCriticalErrorRoutine() { return current; }

int RaiseCriticalError(int drive, int deviceFlags, int errorCode) {
  return current ? current(drive, deviceFlags, errorCode) : 0;
}
