// Start-up: the screen, the banner and title box, SETUP.CFG's SETUP section
// and driver tables, the saved selections of SETUP.DAT, the printer list, and
// the current selections written into the main-menu lines.
#pragma once

#include <cstdint>

#include "setup/files/program_state.h"

struct CfgFile;

// Runs once, first thing. Ends the program through ExitToDos with its message
// when SETUP.CFG or one of its required keys is missing, when the
// MainMenuItemList value cannot make a menu, or when SETUP.DAT cannot be read.
void ProgramInit(ProductInfo* info, SetupState* state);

// SETUP/SetupType: 2 for a value beginning with "CDROM", 3 for "FLOPPYBASED"
// (A-Z folded), 1 for anything else or no key.
int16_t ReadSetupType(CfgFile* cfg);

// A new ChoiceList (NearAlloc) of the decimal values of the list's texts.
// With insertSoundAndMusic the entries 4 and 5 go just before the first value
// above 5. Null when a value is 0 (or a text has no digits), and, when
// inserting, when no value is above 5 (there is no place for 4 and 5).
ChoiceList* ChoicesFromList(const char* list, int insertSoundAndMusic);

// Writes the name of value (and, for the printers, of port) right-aligned
// against the end of main-menu line entry (1 to 7) of lines; "Not Selected"
// for -2. Nothing for value 0 or another entry; the label alone when the
// value has no name. The label and the two blanks after it always stay: a
// name too long for the rest keeps its first characters, and a printer's
// port, " (LPT1)", stays whole after it.
char* ShowSelection(char* lines, int entry, int value, int port);

// Blanks main-menu line entry from the end of its label (the first pair of
// blanks) to the end of the line.
char* ClearSelection(char* lines, int entry);

// The port names for entries 6 and 7 (the printers), null for the others.
const char* PortListFor(int entry);

// SETUP.DAT's size: the image of setupState.
constexpr uint16_t kSetupDatSize = sizeof(SetupState);
