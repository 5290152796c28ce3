// The one way the process ends, and the hook through which lower layers leave
// the program with a message.
#pragma once

// The program's exit routine (the startup layer puts ExitToDos here). Lower
// layers that must end the program with a message call FatalExit, which calls
// this hook; it does not return. A message ends the process with status 1,
// none (a normal end) with 0.
using ExitRoutine = void (*)(const char* message);
extern ExitRoutine ExitHook;
[[noreturn]] void FatalExit(const char* message);

// Ends the process: the steps of the end run in their order (ending_signal.h:
// the disk put right, the record finished, the terminal given back with the
// final screen's text and the held error output, ...), and the process exits
// with status. Tests replace the terminator, which runs after the disk is put
// right, to observe the end.
[[noreturn]] void DosTerminate(int status);

// What DosTerminate does. The default shuts the display down and calls exit.
// A terminator that does not return (it may throw) lets a test observe the
// end of the program without ending the test process.
using Terminator = void (*)(int status);
void SetTerminator(Terminator terminator);  // null restores the default

// The kTerminal step of the end (ending_signal.h) for an end without a
// signal: the back end registers its shutdown (the terminal given back, or a
// replay's or the line interface's last lines).
using ShutdownRoutine = void (*)();
void SetShutdownRoutine(ShutdownRoutine routine);

// The kClosingLines step of the end (ending_signal.h), after the terminal is
// given back and everything else is written: the program's closing lines on
// standard output.
using ClosingRoutine = void (*)();
void SetClosingRoutine(ClosingRoutine routine);
