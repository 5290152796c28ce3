#include "setup/base/ending_signal.h"

#include <csignal>

#include "setup/base/module_state.h"

namespace {
// A handler may read the list at any moment: a slot is filled before the
// count that makes it visible grows.
EndingSignalRoutine volatile routines[kEndingSignalRoutineMax] = {};
volatile std::sig_atomic_t routineCount = 0;

const ModuleReset kReset([] { routineCount = 0; });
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
