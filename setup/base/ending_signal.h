// What the end of the program must still put right on disk, however it
// ends: a higher floor adds its routine here, and the handler of the floor
// that owns signals (the terminal) runs them all, in the order they were
// added, before it gives the terminal back and ends the program; so does
// DosTerminate, the end without a signal. Routines must be async-signal-safe:
// they work on data prepared before, in fixed buffers, with calls such as
// rename and unlink.
#pragma once

using EndingSignalRoutine = void (*)();

// Adds the routine once (adding it again changes nothing); false when the
// list of kEndingSignalRoutineMax is full.
bool AddEndingSignalRoutine(EndingSignalRoutine routine);
constexpr int kEndingSignalRoutineMax = 4;

// Every routine added, in order; from a handler or from DosTerminate.
// Async-signal-safe.
void RunEndingSignalRoutines();
