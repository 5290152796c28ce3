// One reset for the state of every module. A module's state is one plain
// record whose members carry their starting values, so that the routine that
// puts it back as it is when the process starts is an assignment from a fresh
// record:
//
//   ScreenState screenState;
//   uint16_t& TextAttr = screenState.TextAttr;  // names other files use
//   void ResetScreenState() { screenState = {}; }
//
// Kept apart from the record, each a global of its own: routine pointers that
// a floor above sets, and host handles and lock descriptors, which the reset
// closes before the record goes back. The routine signs up with a registrar
// object in the file that defines the state:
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
