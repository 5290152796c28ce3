// One reset for the state of every module. A module whose globals change
// during a run signs up the routine that puts them back as they are when the
// process starts, with a registrar object in the file that defines them:
//
//   const ModuleReset kReset(ResetScreenState);
//
// Being in that file, the registrar is linked into a program exactly when the
// globals are. ResetAllModuleState runs the routines in the order in which
// static initialisation met their files, which nothing fixes: each routine
// therefore puts back its own module's globals and needs no other to have run
// before it.
#pragma once

using ModuleResetRoutine = void (*)();

struct ModuleReset {
  explicit ModuleReset(ModuleResetRoutine routine);
};

// Every signed-up module back to its state at process start.
void ResetAllModuleState();
