// The critical-error handler: a failing disk or device brings up the message
// box with a choice between Quit and Retry.
#pragma once

#include <cstdint>

// The routine the handler leaves through on Quit (ExitToDos, set at start-up).
using CritExitRoutine = void (*)(const char* message);
extern CritExitRoutine CritErrorExit;

// Called by the drive layer where DOS would raise a critical error. drive: 0
// for A; deviceFlags bit 7 set for a device that is not a disk; errorCode in
// the low byte (0 write protected, 2 not ready, others). Returns 1 (retry) or
// does not return.
int CritErrorHandler(int drive, int deviceFlags, int errorCode);

// Puts CritErrorHandler in place, remembering the handler that was there;
// RestoreCritErrorVector puts that one back.
void InstallCritErrorHandler();
void RestoreCritErrorVector();

// Forgets the exit routine and the saved handler, and the drive letters in
// the messages.
void ResetCritErrorState();
