// What a signal that ends the program must still put right on disk, while
// the handler of the floor that owns signals (the terminal) runs. A higher
// floor adds its routine here; the handler runs them all, in the order they
// were added, before it gives the terminal back and ends the program.
// Routines must be async-signal-safe: they work on data prepared before, in
// fixed buffers, with calls such as rename and unlink.
#pragma once

using EndingSignalRoutine = void (*)();

// Adds the routine once (adding it again changes nothing); false when the
// list of kEndingSignalRoutineMax is full.
bool AddEndingSignalRoutine(EndingSignalRoutine routine);
constexpr int kEndingSignalRoutineMax = 4;

// From the handler: every routine added, in order. Async-signal-safe.
void RunEndingSignalRoutines();
