#include "setup/dos/critical_error.h"

#include "setup/base/module_state.h"

namespace {
// The user interface's routine, a floor above: a routine pointer, apart from
// any record.
CriticalErrorRoutine current = nullptr;
const ModuleReset kReset([] { current = nullptr; });
}  // namespace

CriticalErrorRoutine SetCriticalErrorRoutine(CriticalErrorRoutine routine) {
  CriticalErrorRoutine previous = current;
  current = routine;
  return previous;
}

int RaiseCriticalError(int drive, int deviceFlags, int errorCode) {
  return current ? current(drive, deviceFlags, errorCode) : 0;
}
