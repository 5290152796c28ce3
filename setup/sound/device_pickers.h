// The sound and music device pickers of main-menu entries 4 and 5: the device
// menu over the driver table, the chosen driver installed as DIGI.DRV or
// MIDI.DRV in the work directory, its port, IRQ and DMA channel, and for
// music the MIDI interface card and the preset. Whatever the user cancels,
// the driver and values that were there before come back.
#pragma once

#include <cstdint>

struct DriverTable;

// selection points at setupState's soundDevice (musicDevice); table is the
// DIGITAL (MIDI) table, or null when SETUP.CFG has no such section: a notice
// says so and nothing changes. Returns 0. Esc in the reinstall notice saves
// the configuration and ends the program.
int SelectSoundDevice(int16_t* selection, const DriverTable* table);
int SelectMusicDevice(int16_t* selection, const DriverTable* table);

// ProgramDir from the program's own path (argument 0): up to, not including,
// its last backslash; "X:\" when that is the drive's root; empty when there
// is no backslash or the directory would not fit.
void SetProgramDir();
