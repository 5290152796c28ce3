// The sound and music lines of the main menu: the label, then the current
// device's name right-aligned against column 70.
#pragma once

// Rewrites line itemNumber (kDeviceKindSound or kDeviceKindMusic, the entry
// numbers) of the StringList menuLines for the saved selection: 0 the
// internal speaker, -1 no sound, otherwise the installed DIGI.DRV / MIDI.DRV
// of the current directory names the device, or, without one, item selection
// of the table's descriptions. The label and
// the two blanks after it stay: a longer name keeps its first characters.
// Returns menuLines.
char* FormatDeviceLine(char* menuLines, int itemNumber, int selection);
