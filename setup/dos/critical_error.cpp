#include "setup/dos/critical_error.h"

namespace {
CriticalErrorRoutine current = nullptr;
}

CriticalErrorRoutine SetCriticalErrorRoutine(CriticalErrorRoutine routine) {
  CriticalErrorRoutine previous = current;
  current = routine;
  return previous;
}

CriticalErrorRoutine GetCriticalErrorRoutine() { return current; }

int RaiseCriticalError(int drive, int deviceFlags, int errorCode) {
  return current ? current(drive, deviceFlags, errorCode) : 0;
}
