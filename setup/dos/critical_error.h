// Where DOS would raise a critical error (interrupt 24h), the drive layer calls
// the routine registered here and repeats the failing operation when it
// answers 1 (retry). The user interface registers its handler at start-up.
#pragma once

// drive: 0 for A. deviceFlags: bit 7 set when the failing device is not a disk.
// errorCode: 0 write protected, 2 drive not ready, others as DOS numbers them
// (for example 0x0A write fault, 0x0B read fault, 0x0C general failure).
using CriticalErrorRoutine = int (*)(int drive, int deviceFlags, int errorCode);

// Returns the routine that was registered before (null at first).
CriticalErrorRoutine SetCriticalErrorRoutine(CriticalErrorRoutine routine);

// Called by the drive layer. Without a routine the operation fails (answer 0).
int RaiseCriticalError(int drive, int deviceFlags, int errorCode);
