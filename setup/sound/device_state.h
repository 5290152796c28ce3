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
// Room for every directory text the drive layer gives back: drive, colon,
// backslash, up to 63 characters of path and the NUL (GetCurrentDir).
constexpr int kDirTextSize = 67;

// The pickers' shared state, put back as at start by ResetDeviceState
// (deviceState = {}); the rest of the program uses the names below.
struct DeviceState {
  int16_t ActiveDeviceKind = kDeviceKindNone;
  // 1 while the running picker may go on; cleared by Esc anywhere in it.
  int16_t PickerGoOn = 0;
  // Set by Esc in a driver notice: the picker saves and leaves the program.
  int16_t ExitRequested = 0;
  // Drive and directory current when the picker started (e.g. "C:\GAME").
  char WorkDir[kDirTextSize] = {};
  // Directory of the running setup program, without the last backslash ("D:\"
  // for a drive's root); empty when the program's path names none that fits.
  char ProgramDir[kDirTextSize] = {};
  // Table entry whose driver was installed last, and the copies the other
  // drivers flow takes.
  int16_t DigitalDriverIndex = 0;
  int16_t MusicDriverIndex = 0;
  int16_t PrevDigitalDriverIndex = 0;
  int16_t PrevMusicDriverIndex = 0;
  // MIDI interface card chosen last (0 after Esc), and its value when the card
  // picker began.
  int16_t MidiCardIndex = 0;
  int16_t PrevMidiCardIndex = 0;
  // 1 while a MIDI interface card list is read and its menu and prompts run.
  int16_t CardListMode = 0;
  // Set when the user asks to enter a driver path again after an invalid drive.
  int16_t RetryPath = 0;
};
extern DeviceState deviceState;
extern int16_t& ActiveDeviceKind;
extern int16_t& PickerGoOn;
extern int16_t& ExitRequested;
extern char (&WorkDir)[kDirTextSize];
extern char (&ProgramDir)[kDirTextSize];
extern int16_t& DigitalDriverIndex;
extern int16_t& MusicDriverIndex;
extern int16_t& PrevDigitalDriverIndex;
extern int16_t& PrevMusicDriverIndex;
extern int16_t& MidiCardIndex;
extern int16_t& PrevMidiCardIndex;
extern int16_t& CardListMode;
extern int16_t& RetryPath;

// Back to the start-of-run state.
void ResetDeviceState();
