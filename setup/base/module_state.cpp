#include "setup/base/module_state.h"

#include <vector>

namespace {
// Built on first use: registrars in other files may run before any object of
// this file is initialised.
std::vector<ModuleResetRoutine>& Routines() {
  static std::vector<ModuleResetRoutine> routines;
  return routines;
}
}  // namespace

ModuleReset::ModuleReset(ModuleResetRoutine routine) { Routines().push_back(routine); }

void ResetAllModuleState() {
  for (ModuleResetRoutine routine : Routines()) routine();
}
