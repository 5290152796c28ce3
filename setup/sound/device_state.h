// The sound and music pickers' globals: which picker (or table read) is
// active, whether its flow goes on, where the files live and which table
// entries were installed last. One instance each, for the whole run.
#pragma once

#include <cstdint>

// Which picker (or table read) is active: none, the sound picker or a DIGITAL
// table read, the music picker or a MIDI table or card list read. The two
// kinds are the main-menu entry numbers of the pickers.
constexpr int16_t kDeviceKindNone = 0;
constexpr int16_t kDeviceKindSound = 4;
constexpr int16_t kDeviceKindMusic = 5;
extern int16_t ActiveDeviceKind;
// 1 while the running picker may go on; cleared by Esc anywhere in it.
extern int16_t PickerGoOn;
// Set by Esc in a driver notice: the picker saves and leaves the program.
extern int16_t ExitRequested;
// Room for every directory text the drive layer gives back: drive, colon,
// backslash, up to 63 characters of path and the NUL (GetCurrentDir).
constexpr int kDirTextSize = 67;
// Drive and directory current when the picker started (e.g. "C:\GAME").
extern char WorkDir[kDirTextSize];
// Directory of the running setup program, without the last backslash ("D:\"
// for a drive's root); empty when the program's path names none that fits.
extern char ProgramDir[kDirTextSize];
// Table entry whose driver was installed last, and the copies the other
// drivers flow takes.
extern int16_t DigitalDriverIndex;
extern int16_t MusicDriverIndex;
extern int16_t PrevDigitalDriverIndex;
extern int16_t PrevMusicDriverIndex;
// MIDI interface card chosen last (0 after Esc), and its value when the card
// picker began.
extern int16_t MidiCardIndex;
extern int16_t PrevMidiCardIndex;
// 1 while a MIDI interface card list is read and its menu and prompts run.
extern int16_t CardListMode;
// Set when the user asks to enter a driver path again after an invalid drive.
extern int16_t RetryPath;

// Back to the start-of-run state.
void ResetDeviceState();
