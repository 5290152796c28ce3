// The names DOS keeps for its devices: a file of such a name (with any
// extension) cannot be made, as DOS opens the device instead.
#pragma once

// CON, PRN, AUX, NUL, COM1 to COM9, LPT1 to LPT9 and CLOCK$, A-Z folded.
bool IsDosDeviceName(const char* stem);
