// The end of the program: one list of steps in one order, however the
// program ends. DosTerminate (terminate.h) runs it for every end without a
// signal: leaving, a fatal error, recorded answers that do not fit, the line
// interface's input running out, the terminal going away. The handler of an
// ending signal (terminal_signals.h) runs it too, each step's signal routine
// then. A floor sets the routines of its own step; a step left empty is
// passed over. The order, and where each floor's work goes:
//
//   kPutRight      what the end must still put right on disk: a driver a
//                  picker moved aside goes back, a working file goes. The
//                  routines of AddEndingSignalRoutine, in the order added,
//                  the same for both kinds of end.
//   kRecord        the record of answers put in place (startup).
//   kLeaving       a line that says the program is leaving, still in the
//                  terminal's modes (the line interface).
//   kTerminal      the terminal given back (its modes, the normal screen, the
//                  cursor, mouse reporting off) and the standard error held
//                  meanwhile printed; a replay's or the line interface's last
//                  lines in its place (terminal, startup).
//   kClosingLines  lines printed after the terminal is back: where the saved
//                  files are, what was not installed.
//   kLocks         the work directory's and the destination's locks let go
//                  (host); the kernel lets them go at the process end too.
//
// Each step runs once. No ending signal is taken while the steps of an end
// without a signal run (from the terminal's handover on): a signal then
// would leave the terminal half given back. Signal routines, and every
// routine of kPutRight, must be async-signal-safe: they work on data
// prepared before, in fixed buffers, with calls such as renameat, unlinkat,
// write and tcsetattr.
#pragma once

using EndingSignalRoutine = void (*)();

enum class EndStep { kPutRight, kRecord, kLeaving, kTerminal, kClosingLines, kLocks, kCount };

// Adds a kPutRight routine once (adding it again changes nothing); false when
// the list of kEndingSignalRoutineMax is full.
bool AddEndingSignalRoutine(EndingSignalRoutine routine);
constexpr int kEndingSignalRoutineMax = 4;

// Every kPutRight routine added, in order. Async-signal-safe.
void RunEndingSignalRoutines();

// The routine of a later step for an end without a signal (null: none), and
// the one for an ending signal (async-signal-safe; null: none).
void SetEndStep(EndStep step, void (*ordinary)());
void SetEndStepOnSignal(EndStep step, void (*onSignal)());

// Every step from kRecord on, in order, for an end without a signal: each
// runs once, with the ending signals blocked from here on. Also run at exit
// when nothing else ran them.
void RunEndSteps();
// Every step, kPutRight first, for an ending signal. Async-signal-safe.
void RunEndStepsOnSignal();
