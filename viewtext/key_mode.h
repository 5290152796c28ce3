// The terminal mode of a key wait: characters arrive one at a time, unechoed, while Ctrl-C still
// interrupts the program as it does at the DOS console.
#pragma once

// Switches the terminal fd into key mode and arranges that its modes are put back on every way
// out (see LeaveKeyMode and the signal handlers). False when fd is not a terminal.
bool EnterKeyMode(int fd);

// Puts back the modes EnterKeyMode found and the signal dispositions it replaced. Harmless when
// key mode is not on; this is also the reset of the module's state.
void LeaveKeyMode();
