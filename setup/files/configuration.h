// The saved selections: SETUP.DAT (the plain image of setupState, read back
// at the next start) and CONFIG.DAT (the product's configuration: a 30-byte
// head with three selections translated, then the printer block).
#pragma once

#include <cstdint>

#include "setup/files/program_state.h"

// Writes CONFIG.DAT and SETUP.DAT into the current directory, or nothing when
// a floppy drive is current and the product is not floppy-based. A file
// error ends the program through FatalExit with its message; the previous
// files are then left as they were.
void WriteConfiguration(SetupState* state);

// Appends the printer block (or, with printer setup off, a 16-bit zero) to
// the open CONFIG.DAT. A failing or short write ends the program.
void WritePrinterBlock(uint16_t handle, const SetupState* state);

// CONFIG.DAT's video code of a graphics mode: -2 stays -2, 0 gives -1, the
// modes 1 to 9 their product codes; any other value (an edited SETUP.DAT)
// gives -1 as well.
int16_t VideoCodeOf(int16_t graphicsMode);

// CONFIG.DAT's input code of an input device: 0 gives -1, devices 1 to 4 the
// codes 0 to 3; any other value gives -1.
int16_t InputCodeOf(int16_t inputDevice);
